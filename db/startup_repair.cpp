/*
 * Clears the database at start of requirements with a missing part, rows in the requirement
 * working copies and repeated plan-menu rows. Row-by-row clean-ups go through RunPass, which walks
 * a selection and hands each row to a deleting callback. Passes, rows and deletes have their own
 * SkipErrors, so a database error costs only the step it happened in, whereas a file or disk
 * failure ends the whole run.
 */
#include "db/startup_repair.h"

#include "common/query_helpers.h"
#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "db/skip_errors.h"
#include "platform/jet/recordset.h"

namespace {

// The join keeps an idm only when header, link and product line all exist. The text has no closing
// semicolon because it is placed inside the "in (...)" of other queries.
const QString kCompleteRequirements = QStringLiteral(
    "SELECT distinct m.idm from menutr as m,menutm as m1,menutr_point as m2 "
    "where m.idm=m1.idm and m1.idm=m2.idm");

// Deletes the whole requirement: header, day-menu links and product lines together.
void DeleteRequirement(jet::Database& database, const jet::Value& idm) {
    SkipErrors([&] {
        // Commit is reached only after all three deletes have succeeded, so a failure midway never
        // commits a requirement with some of its parts gone.
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral("DELETE menutr.* From menutr WHERE menutr.idm=?;"), {idm});
        database.Execute(
            QStringLiteral("DELETE menutr_point.* From menutr_point WHERE menutr_point.idm=?;"),
            {idm});
        database.Execute(QStringLiteral("DELETE menutm.* From menutm WHERE menutm.idm=?;"), {idm});
        transaction.Commit();
    });
}

// Reads the selection when the pass begins and runs `remove` for each of its rows, moving the
// progress bar along.
template <typename Remove>
void RunPass(jet::Database& database, const QString& selection, Remove&& remove) {
    SkipErrors([&] {
        // The callback deletes while the rows are walked, so they are read from a snapshot. One
        // idm can come up repeatedly: a requirement with three lines and no header is selected
        // three times, the first delete removes all its lines and the other two match nothing.
        jet::Recordset rows = database.OpenRecordset(selection, jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return;
        }
        // In DAO a recordset's count is complete only once its last row has been reached, so this
        // move comes before RecordCount.
        rows.MoveLast();
        MainWindowPort& mainWindow = CurrentMainWindowPort();
        mainWindow.SetProgress(0, rows.RecordCount(), 0);
        rows.MoveFirst();
        for (int position = 1; !rows.EOF_(); rows.MoveNext(), ++position) {
            remove(rows);
            mainWindow.SetProgressValue(position);
        }
    });
}

void RemoveIncompleteRequirements(jet::Database& database) {
    const QString counts[] = {QStringLiteral("select count(idtm) as d from menutm"),
                              QStringLiteral("select count(idm) as d from menutr"),
                              QStringLiteral("select count(idmp) as d from menutr_point")};
    bool anyRows = false;
    for (const QString& count : counts) {
        anyRows = anyRows || LookupValue(database, count, QStringLiteral("d")).toInt() > 0;
    }
    if (anyRows) {
        const QString passes[] = {
            // Links to day menus that no longer exist.
            QStringLiteral("select * from menutm left join day_menu on "
                           "menutm.id_day_menu=day_menu.id where id is null"),
            QStringLiteral("SELECT * from menutr where not idm in (") + kCompleteRequirements +
                QStringLiteral(");"),
            QStringLiteral("SELECT * from menutm where not idm in (") + kCompleteRequirements +
                QStringLiteral(");"),
            QStringLiteral("SELECT * from menutr_point where not idm in (") +
                kCompleteRequirements + QStringLiteral(");"),
        };
        // One lost day menu is enough for the first pass to remove the whole requirement,
        // including its links to day menus that still exist.
        for (const QString& pass : passes) {
            RunPass(database, pass, [&](const jet::Recordset& row) {
                jet::Value idm;
                // A row whose idm cannot be read is passed over, so no delete runs with an empty
                // value.
                if (SkipErrors([&] { idm = row.value(QStringLiteral("idm")); })) {
                    DeleteRequirement(database, idm);
                }
            });
        }
    }
    // The working copies are emptied even when the three main tables hold no rows.
    SkipErrors([&] {
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral("DELETE menutr1.* From menutr1;"));
        database.Execute(QStringLiteral("DELETE menutm1.* From menutm1;"));
        database.Execute(QStringLiteral("DELETE menutr_point1.* From menutr_point1;"));
        transaction.Commit();
    });
}

void RemoveDuplicatePlanMenuRows(jet::Database& database) {
    const int duplicatedGroups = CountRecords(
        database, QStringLiteral("SELECT Count(plan_menu.id) AS [Count-id] From plan_menu GROUP BY "
                                 "plan_menu.id_day, plan_menu.id_eating, "
                                 "plan_menu.id_card_recipes,plan_menu.id_type_meal HAVING "
                                 "(((Count(plan_menu.id))>1));"));
    if (duplicatedGroups == 0) {
        return;
    }
    // Of ids 3, 8 and 12 with the same day, eating, card and meal type, min gives 3, so 8 and 12
    // are selected and deleted.
    RunPass(database,
            QStringLiteral("SELECT * from plan_menu where not id in (select min (id) from "
                           "plan_menu group by id_day, id_eating,id_card_recipes,id_type_meal );"),
            [&](const jet::Recordset& row) {
                SkipErrors([&] {
                    database.Execute(QStringLiteral("delete * from plan_menu where id=?;"),
                                     {row.value(QStringLiteral("id"))});
                });
            });
}

}  // namespace

void CheckAndRepairDatabase(jet::Database& database, bool mainWindowLoaded) {
    if (!mainWindowLoaded) {
        return;
    }
    // A database that has never stored a program version holds no requirements to repair.
    if (ProgramVersionStored(database)) {
        RemoveIncompleteRequirements(database);
    }
    RemoveDuplicatePlanMenuRows(database);
}
