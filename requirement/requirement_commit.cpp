/*
 * Stores a working copy as a requirement, with its header, its link to the day menu and store, and
 * its lines, all in one transaction. The header goes first because the link and the lines need its
 * id, which may be new. Approval spreads from there: approving withdraws the other requirements of
 * the day menu and their expense documents, not approving withdraws the requirement's own expense.
 * The day menu's status follows last, if the caller wants it. With keepStatuses set none of these
 * statuses change.
 */
#include "requirement/requirement_commit.h"

#include <algorithm>
#include <vector>

#include "common/program_switches.h"

namespace {

// Jet stores True as -1 and False as 0.
jet::Value Status(bool approved) {
    return jet::Value(approved ? -1 : 0);
}

// The stored header, new or edited, with the working copy's fields; returns its id and
// whether it is approved afterwards.
std::pair<std::int32_t, bool> WriteHeader(jet::Database& database, const jet::Recordset& working,
                                          const RequirementCommit& commit) {
    jet::Recordset header = database.OpenRecordset(
        QStringLiteral("select * from menutr where idm=?"), {jet::Value(commit.requirementId)});
    const bool exists = !header.EOF_();
    if (exists) {
        header.Edit();
    } else {
        // Serves only to give AddNew a recordset to work on. An id that is no longer stored also
        // ends here and becomes a new requirement.
        header = database.OpenRecordset(QStringLiteral("select * from menutr where idm=0"));
        header.AddNew();
        // Set for a new header only; an existing one keeps the date it was stored with.
        header.setValue(QStringLiteral("date"), working.value(QStringLiteral("date")));
        // The statuses are not touched later in this mode, so a new header needs its unapproved
        // state here.
        if (commit.keepStatuses) {
            header.setValue(QStringLiteral("status"), Status(false));
        }
    }
    // Has to be read before Update: Jet assigns the number at AddNew, and after Update the
    // recordset no longer stands on the new record.
    const std::int32_t id = header.value(QStringLiteral("idm")).toInt();
    // Without a sum an existing header keeps its stored cost.
    if (commit.sum) {
        header.setValue(QStringLiteral("stoim"), *commit.sum);
    }
    if (!commit.keepStatuses) {
        header.setValue(QStringLiteral("status"), Status(commit.approve));
    }
    for (const QString field : {"id_ex", "nom_m", "date_m"}) {
        header.setValue(field, working.value(field));
    }
    // Taken from the record being edited. With keepStatuses this is the status already stored,
    // otherwise the one just set from commit.approve.
    const bool approved = header.value(QStringLiteral("status")).toBool();
    header.Update();
    return {id, approved};
}

// Leaves at most this requirement approved for the day menu. The others are found through their
// links in menutm, and their expense documents lose the approval along with them.
void WithdrawOtherRequirements(jet::Database& database, const RequirementCommit& commit) {
    const std::vector<jet::Value> others{jet::Value(commit.dayMenuId.get()),
                                         jet::Value(commit.requirementId)};
    database.Execute(QStringLiteral("update expence_docum set status=0 where id in (select "
                                    "menutr.id_ex from menutr, menutm where menutr.idm=menutm.idm "
                                    "and menutm.id_day_menu=? and menutm.idm<>?)"),
                     others, jet::ExecuteOption::FailOnError);
    database.Execute(QStringLiteral("update menutr set status=0 where idm in (select idm from "
                                    "menutm where id_day_menu=? and idm<>?)"),
                     others, jet::ExecuteOption::FailOnError);
}

// A new link takes the day menu from the working copy; an existing one keeps its day menu and
// changes only the store.
void WriteLink(jet::Database& database, const jet::Value& workingDayMenu, std::int32_t id,
               std::int32_t storeId) {
    // Negative store ids are stored as 0, so -1 and 0 give the same link.
    const jet::Value store(std::max(storeId, 0));
    jet::Recordset link = database.OpenRecordset(QStringLiteral("select * from menutm where idm=?"),
                                                 {jet::Value(id)});
    if (link.EOF_()) {
        database.Execute(
            QStringLiteral("insert into menutm (idm, id_day_menu, idskl) values (?,?,?)"),
            {jet::Value(id), workingDayMenu, store}, jet::ExecuteOption::FailOnError);
    } else {
        database.Execute(QStringLiteral("update menutm set idskl=? where idm=?"),
                         {store, jet::Value(id)}, jet::ExecuteOption::FailOnError);
    }
}

// How the day menu's type of menu groups its dishes: 2 by meals.
int DayMenuGrouping(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select type_menu.status from day_menu, type_menu where "
                       "day_menu.id_type_menu=type_menu.id and day_menu.id=?"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    // A day menu without a matching menu type counts as 0, and its lines are stored without a
    // meal.
    return row.EOF_() ? 0 : row.value(QStringLiteral("status")).toInt();
}

// Replaces all lines instead of comparing them, which needs the surrounding transaction: a failure
// between the two statements would otherwise leave the requirement without lines. The balance
// column ost stays behind in the working copy.
void WriteCommittedLines(jet::Database& database, const RequirementCommit& commit,
                         std::int32_t id) {
    database.Execute(QStringLiteral("DELETE menutr_point.* From menutr_point WHERE "
                                    "menutr_point.idm=?"),
                     {jet::Value(id)}, jet::ExecuteOption::FailOnError);
    // Ordering by idmp1 carries over the sequence in which the working lines were added. The
    // values follow the question marks: grouping, new id, working copy.
    database.Execute(
        QStringLiteral("insert into menutr_point (id_product, id_type_eating, id_eating, id_card, "
                       "kol, kolv, kolN, kolNv, output, idm) select id_product, id_type_eating, "
                       "iif(?=2, id_eating, null), id_card, kol, kolv, kolN, kolNv, output, ? "
                       "from menutr_point1 where idm1=? order by idmp1"),
        {jet::Value(DayMenuGrouping(database, commit.dayMenuId)), jet::Value(id),
         jet::Value(commit.workingCopyId.get())},
        jet::ExecuteOption::FailOnError);
}

// Whether another requirement of the day menu still justifies its approval: an approved one,
// and with store accounting on one whose expense document is approved as well.
bool OtherApprovalKeepsDayMenu(jet::Database& database, const RequirementCommit& commit) {
    // Distinct pairs are enough, since only the status and the expense document matter and not
    // which requirement they come from.
    jet::Recordset pairs = database.OpenRecordset(
        QStringLiteral("select distinct menutr.status, menutr.id_ex from menutr, menutm where "
                       "menutr.idm=menutm.idm and menutm.id_day_menu=? and menutr.idm<>?"),
        {jet::Value(commit.dayMenuId.get()), jet::Value(commit.requirementId)},
        jet::RecordsetType::Snapshot);
    const bool storeAccounting = InfSwitch(database, QStringLiteral("VestSkl"));
    for (; !pairs.EOF_(); pairs.MoveNext()) {
        if (!pairs.value(QStringLiteral("status")).toBool()) {
            continue;
        }
        if (!storeAccounting) {
            return true;
        }
        jet::Recordset expense = database.OpenRecordset(
            QStringLiteral("select status from expence_docum where id=?"),
            {pairs.value(QStringLiteral("id_ex"))}, jet::RecordsetType::Snapshot);
        // A missing expense document counts like an unapproved one, and the search goes on with
        // the next requirement.
        if (!expense.EOF_() && expense.value(QStringLiteral("status")).toBool()) {
            return true;
        }
    }
    return false;
}

void UpdateDayMenu(jet::Database& database, const RequirementCommit& commit, bool dayMenuApproved) {
    // The day menu keeps its approval only if it had one, this commit does not approve, and
    // another requirement still supports it. In every other case it takes the value of
    // commit.approve, so withdrawing the sole approved requirement sets it to 0.
    if (dayMenuApproved && !commit.approve && OtherApprovalKeepsDayMenu(database, commit)) {
        return;
    }
    database.Execute(QStringLiteral("update day_menu set status=? where id=?"),
                     {Status(commit.approve), jet::Value(commit.dayMenuId.get())},
                     jet::ExecuteOption::FailOnError);
}

}  // namespace

// The request is also an output: on success its requirementId holds the stored id, so that a
// second commit edits the same requirement instead of adding one.
RequirementOutcome CommitMenuRequirement(jet::Database& database, RequirementCommit& commit) {
    try {
        const jet::Value copy(commit.workingCopyId.get());
        jet::Recordset working =
            database.OpenRecordset(QStringLiteral("select * from menutr1 where idm1=?"), {copy},
                                   jet::RecordsetType::Snapshot);
        jet::Recordset workingLink =
            database.OpenRecordset(QStringLiteral("select id_day_menu from menutm1 where idm1=?"),
                                   {copy}, jet::RecordsetType::Snapshot);
        // Both the copy's header and its link must exist, since the link supplies the day menu for
        // a new requirement. Nothing has been written at this point.
        if (working.EOF_() || workingLink.EOF_()) {
            return RequirementOutcome::Failed(kRequirementNotFound);
        }
        jet::Recordset day = database.OpenRecordset(
            QStringLiteral("select status from day_menu where id=?"),
            {jet::Value(commit.dayMenuId.get())}, jet::RecordsetType::Snapshot);
        if (day.EOF_()) {
            return RequirementOutcome::Failed(kDayMenuNotFound);
        }
        const bool dayMenuApproved = day.value(QStringLiteral("status")).toBool();

        // The steps work on a copy of the request, so an error halfway leaves the caller's id as
        // it was.
        RequirementCommit written = commit;
        jet::Transaction transaction(database);
        const auto [id, approved] = WriteHeader(database, working, written);
        // A new requirement has its id only from here on; the statements about the other
        // requirements use it to leave this one out.
        written.requirementId = id;
        if (!written.keepStatuses) {
            const std::int32_t expense = working.value(QStringLiteral("id_ex")).toInt();
            if (approved) {
                // Approval acts on the other requirements only; the requirement's own expense
                // document is left as it is.
                WithdrawOtherRequirements(database, written);
            } else if (expense != 0) {
                // Reached only when approve is false, so the expense document loses its approval.
                // An id of 0 means there is none.
                database.Execute(QStringLiteral("update expence_docum set status=? where id=?"),
                                 {Status(written.approve), jet::Value(expense)},
                                 jet::ExecuteOption::FailOnError);
            }
        }
        WriteLink(database, workingLink.value(QStringLiteral("id_day_menu")), id, written.storeId);
        WriteCommittedLines(database, written, id);
        // keepStatuses outranks updateDayMenu: with both set the day menu is left alone.
        if (!written.keepStatuses && written.updateDayMenu) {
            UpdateDayMenu(database, written, dayMenuApproved);
        }
        transaction.Commit();
        // After the commit, so the caller never holds an id that was rolled back.
        commit.requirementId = id;
        return RequirementOutcome::Done();
    } catch (const jet::Error& error) {
        return RequirementOutcome::Failed(error.description());
    }
}
