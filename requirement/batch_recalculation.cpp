#include "requirement/batch_recalculation.h"

#include <QString>
#include <optional>
#include <vector>

#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"
#include "requirement/working_copy.h"

namespace {

const QString kDeclinedWarning = QStringLiteral(
    "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по складу по "
    "партиям товаров могут быть некорректны. Общее количество оставшихся продуктов по всем "
    "партиям остается верным.");

// One question for one decision: what the recalculation does, and what it overwrites.
QString RecalcQuestion(const QString& date) {
    return QStringLiteral(
               "Изменения этого документа затрагивают партионный учет продуктов на складе. Сейчас "
               "программа будет заново заполнять и утверждать документы по расходу продуктов (на "
               "основании утвержденных меню-требований), начиная с даты ") +
           date +
           QStringLiteral(
               ". Это может занять несколько минут.\n\nВнимание: документы \"Расход\" будут "
               "заполнены заново. Если Вы вручную корректировали эти документы то изменения, "
               "внесенные вручную, начиная с даты ") +
           date +
           QStringLiteral(
               " будут потеряны. (Меню-требования, заказ, приход, списание остаются без "
               "изменений.) Выполнить?");
}

QString DateText(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

struct SelectedRequirement {
    std::int32_t id = 0;
    QDate date;
    QString number;
    // The first day-menu link's; 0 for a requirement without one, which is passed over.
    std::int32_t dayMenuId = 0;
    std::int32_t storeId = 0;
};

// Approved requirements dated on or after `from`, in date order; those linked to
// `excludedDayMenu` are left out when one is given.
std::vector<SelectedRequirement> SelectRequirements(jet::Database& database, const QDate& from,
                                                    std::optional<std::int32_t> excludedDayMenu) {
    jet::Recordset rows =
        excludedDayMenu
            ? database.OpenRecordset(
                  QStringLiteral(
                      "select distinct menutr.idm, menutr.[date], menutr.nom_m from menutr, "
                      "menutm "
                      "where menutr.idm=menutm.idm and menutm.id_day_menu<>? and "
                      "menutr.[date]>=? and menutr.status=-1 order by menutr.[date], "
                      "menutr.idm"),
                  {jet::Value(*excludedDayMenu), jet::Value::Date(from)},
                  jet::RecordsetType::Snapshot)
            : database.OpenRecordset(
                  QStringLiteral("select idm, [date], nom_m from menutr where [date]>=? and "
                                 "status=-1 "
                                 "order by [date], idm"),
                  {jet::Value::Date(from)}, jet::RecordsetType::Snapshot);
    std::vector<SelectedRequirement> selected;
    for (; !rows.EOF_(); rows.MoveNext()) {
        selected.push_back({rows.value(QStringLiteral("idm")).toInt(),
                            rows.value(QStringLiteral("date")).toDate(),
                            rows.value(QStringLiteral("nom_m")).toString()});
    }
    return selected;
}

void ReadDayMenuLinks(jet::Database& database, std::vector<SelectedRequirement>& selected) {
    for (SelectedRequirement& requirement : selected) {
        jet::Recordset link = database.OpenRecordset(
            QStringLiteral("select id_day_menu, idskl from menutm where idm=? order by idtm"),
            {jet::Value(requirement.id)}, jet::RecordsetType::Snapshot);
        if (!link.EOF_()) {
            requirement.dayMenuId = link.value(QStringLiteral("id_day_menu")).toInt();
            requirement.storeId = link.value(QStringLiteral("idskl")).toInt();
        }
    }
}

// Re-runs one requirement's expense from the lots; the reason when it could not.
std::optional<QString> Rerun(jet::Database& database, const SelectedRequirement& requirement,
                             bool storeAccounting) {
    if (requirement.dayMenuId <= 0) {
        // Without a day menu there is nothing to take the expense for.
        return std::nullopt;
    }
    const WorkingCopyResult loaded = LoadRequirement(database, {.dayMenuId = requirement.dayMenuId,
                                                                .requirementId = requirement.id,
                                                                .withBalances = false});
    if (!loaded.done()) {
        return loaded.failure;
    }
    RequirementExpense expense{.dayMenuId = requirement.dayMenuId, .workId = loaded.workingCopyId};
    expense.requirementId = requirement.id;
    expense.storeId = storeAccounting ? requirement.storeId : 0;
    expense.quiet = true;
    expense.backdated = true;
    const RequirementExpenseOutcome outcome = RunRequirementExpense(database, expense);
    // The copy is scratch: one left behind is emptied with the others when the program closes.
    SkipAndLogErrors([&] { ClearTempRequirement(database, loaded.workingCopyId); });
    if (outcome.result != RequirementExpenseOutcome::Result::Done) {
        return outcome.failure;
    }
    return std::nullopt;
}

struct RecalcFailure {
    const SelectedRequirement* requirement = nullptr;
    QString description;
};

// Empties the expense document of every selected requirement first, so that requirements of
// one date never count each other's stale lines, then rebuilds them in order, all in one
// transaction: the first failure rolls every requirement back.
std::optional<RecalcFailure> RerunAll(jet::Database& database,
                                      const std::vector<SelectedRequirement>& selected,
                                      bool storeAccounting, const RecalcProgress& progress) {
    const SelectedRequirement* current = &selected.front();
    try {
        jet::Transaction transaction(database);
        for (const SelectedRequirement& requirement : selected) {
            current = &requirement;
            if (requirement.dayMenuId > 0) {
                database.Execute(QStringLiteral("delete from expense where id_expence_docum in "
                                                "(select id_ex from menutr where idm=?)"),
                                 {jet::Value(requirement.id)}, jet::ExecuteOption::FailOnError);
            }
        }
        for (std::size_t i = 0; i < selected.size(); ++i) {
            current = &selected[i];
            if (progress.step) {
                progress.step(static_cast<int>(i) + 1);
            }
            const std::optional<QString> failure = Rerun(database, selected[i], storeAccounting);
            if (failure) {
                return RecalcFailure{current, *failure};
            }
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        return RecalcFailure{current, error.description()};
    }
    return std::nullopt;
}

RecalcResult Recalculate(jet::Database& database, const RecalcRequest& request) {
    const QDate& fromDate = request.fromDate;
    const RecalcProgress& progress = request.progress;
    std::vector<SelectedRequirement> selected;
    bool storeAccounting = false;
    try {
        selected = SelectRequirements(database, fromDate, request.runningDayMenuId);
        ReadDayMenuLinks(database, selected);
        storeAccounting = !selected.empty() && StoreAccountingOn(database);
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Перерасчет расходования партий продуктов не выполнен: ") +
                       error.description(),
                   ui::Icon::Warning);
        return RecalcResult::Failed;
    }
    if (selected.empty()) {
        return RecalcResult::NothingToDo;
    }
    const QString date = DateText(fromDate);
    if (ui::MsgBox(RecalcQuestion(date), ui::Icon::Question, ui::Buttons::YesNo) !=
        ui::Answer::Yes) {
        ui::MsgBox(kDeclinedWarning, ui::Icon::Information);
        return RecalcResult::Declined;
    }

    if (progress.begin) {
        progress.begin(static_cast<int>(selected.size()));
    }
    const std::optional<RecalcFailure> failure =
        RerunAll(database, selected, storeAccounting, progress);
    if (request.reloadStoreDocuments) {
        request.reloadStoreDocuments();
    }
    if (progress.end) {
        progress.end();
    }
    if (failure) {
        ui::MsgBox(QStringLiteral("Перерасчет не выполнен: меню-требование № ") +
                       failure->requirement->number + QStringLiteral(" от ") +
                       DateText(failure->requirement->date) + QStringLiteral(": ") +
                       failure->description,
                   ui::Icon::Warning);
        ui::MsgBox(kDeclinedWarning, ui::Icon::Information);
        return RecalcResult::Failed;
    }
    ui::MsgBox(QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена."),
               ui::Icon::Information);
    return RecalcResult::Done;
}

}  // namespace

RecalcResult RecalcBatchConsumption(jet::Database& database, const RecalcRequest& request) {
    // However the run ends.
    struct Finish {
        const std::function<void()>& reload;
        ~Finish() {
            if (reload) {
                reload();
            }
        }
    } finish{request.reloadReferences};
    return Recalculate(database, request);
}
