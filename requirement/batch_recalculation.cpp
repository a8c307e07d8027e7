#include "requirement/batch_recalculation.h"

#include <QStringList>
#include <optional>
#include <vector>

#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "platform/jet/recordset.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_state.h"
#include "requirement/working_copy.h"

namespace {

const QString kDeclinedWarning = QStringLiteral(
    "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по складу по "
    "партиям товаров могут быть некорректны. Общее количество оставшихся продуктов по всем "
    "партиям остается верным.");

QString FirstQuestion(const QString& date) {
    return QStringLiteral(
               "Изменения этого документа затрагивают партионный учет продуктов на складе. Сейчас "
               "программа будет заново заполнять и утверждать документы по расходу продуктов (на "
               "основании утвержденных меню-требований), начиная с даты ") +
           date + QStringLiteral(". Это может занять несколько минут. Выполнить?");
}

QString SecondQuestion(const QString& date) {
    return QStringLiteral(
               "Внимание: документы \"Расход\" будут заполнены заново. Если Вы вручную "
               "корректировали эти документы то изменения, внесенные вручную, начиная с даты ") +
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
};

// Approved requirements dated on or after `from`, in date order; those linked to
// `excludedDayMenu` are left out when one is given.
std::vector<SelectedRequirement> SelectRequirements(jet::Database& database, const QDate& from,
                                                    std::optional<std::int32_t> excludedDayMenu) {
    jet::Recordset rows =
        excludedDayMenu
            ? database.OpenRecordset(
                  QStringLiteral("select distinct menutr.idm, menutr.[date] from menutr, menutm "
                                 "where menutr.idm=menutm.idm and menutm.id_day_menu<>? and "
                                 "menutr.[date]>=? and menutr.status=-1 order by menutr.[date], "
                                 "menutr.idm"),
                  {jet::Value(*excludedDayMenu), jet::Value::Date(from)},
                  jet::RecordsetType::Snapshot)
            : database.OpenRecordset(
                  QStringLiteral("select idm, [date] from menutr where [date]>=? and status=-1 "
                                 "order by [date], idm"),
                  {jet::Value::Date(from)}, jet::RecordsetType::Snapshot);
    std::vector<SelectedRequirement> selected;
    for (; !rows.EOF_(); rows.MoveNext()) {
        selected.push_back({rows.value(QStringLiteral("idm")).toInt(),
                            rows.value(QStringLiteral("date")).toDate()});
    }
    return selected;
}

// The hand-over values a re-run sets, put back once the run is over so that the caller goes on
// with its own (the stock window reads its saved lot from CurrentRecordId).
class KeptHandOvers {
public:
    ~KeptHandOvers() {
        RequirementDayMenuId = dayMenuId_;
        CurrentRecordId = recordId_;
        WorkingCopyId = workingCopyId_;
        RequirementIsNew = isNew_;
        ExcludedExpenseId = excludedExpenseId_;
        RequirementStoreId = storeId_;
    }

private:
    std::int32_t dayMenuId_ = RequirementDayMenuId;
    std::int32_t recordId_ = CurrentRecordId;
    std::int32_t workingCopyId_ = WorkingCopyId;
    bool isNew_ = RequirementIsNew;
    std::int32_t excludedExpenseId_ = ExcludedExpenseId;
    std::int32_t storeId_ = RequirementStoreId;
};

// Re-runs one requirement's expense from the lots; the reason when it could not.
std::optional<QString> Rerun(jet::Database& database, const SelectedRequirement& requirement,
                             bool storeAccounting) {
    std::int32_t dayMenuId = 0;
    std::int32_t storeId = 0;
    try {
        jet::Recordset link = database.OpenRecordset(
            QStringLiteral("select id_day_menu, idskl from menutm where idm=? order by idtm"),
            {jet::Value(requirement.id)}, jet::RecordsetType::Snapshot);
        if (!link.EOF_()) {
            dayMenuId = link.value(QStringLiteral("id_day_menu")).toInt();
            storeId = link.value(QStringLiteral("idskl")).toInt();
        }
    } catch (const jet::Error& error) {
        return error.description();
    }
    if (dayMenuId <= 0) {
        // Without a day menu there is nothing to take the expense for.
        return std::nullopt;
    }
    RequirementDayMenuId = dayMenuId;
    CurrentRecordId = requirement.id;
    RequirementExpenseRunning = true;
    const RequirementOutcome loaded = LoadMenuRequirement(database);
    if (!loaded.done()) {
        return loaded.failure;
    }
    RequirementExpense expense;
    expense.dayMenuId = dayMenuId;
    expense.workId = WorkingCopyId;
    expense.requirementId = requirement.id;
    expense.storeId = storeAccounting ? storeId : 0;
    expense.quiet = true;
    expense.backdated = true;
    const RequirementExpenseOutcome outcome = RunRequirementExpense(database, expense);
    // The copy is scratch: one left behind is emptied with the others when the program closes.
    SkipAndLogErrors([&] { ClearTempRequirement(database); });
    if (outcome.result != RequirementExpenseOutcome::Result::Done) {
        return outcome.failure;
    }
    return std::nullopt;
}

RecalcResult Recalculate(jet::Database& database, const QDate& fromDate,
                         const RecalcProgress& progress) {
    std::vector<SelectedRequirement> selected;
    bool storeAccounting = false;
    try {
        selected = SelectRequirements(database, fromDate,
                                      RequirementExpenseRunning
                                          ? std::optional<std::int32_t>(RequirementDayMenuId)
                                          : std::nullopt);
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
    if (ui::MsgBox(FirstQuestion(date), ui::Icon::Question, ui::Buttons::YesNo) !=
            ui::Answer::Yes ||
        ui::MsgBox(SecondQuestion(date), ui::Icon::Question, ui::Buttons::YesNo) !=
            ui::Answer::Yes) {
        ui::MsgBox(kDeclinedWarning, ui::Icon::Information);
        return RecalcResult::Declined;
    }

    if (progress.begin) {
        progress.begin(static_cast<int>(selected.size()));
    }
    const bool running = RequirementExpenseRunning;
    QStringList failures;
    {
        const KeptHandOvers kept;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            if (progress.step) {
                progress.step(static_cast<int>(i) + 1);
            }
            const std::optional<QString> failure = Rerun(database, selected[i], storeAccounting);
            if (failure) {
                failures << DateText(selected[i].date) + QStringLiteral(": ") + *failure;
            }
            RequirementExpenseRunning = running;
        }
    }
    UnloadDocumentWindows();
    if (progress.end) {
        progress.end();
    }
    if (!failures.isEmpty()) {
        ui::MsgBox(QStringLiteral("Перерасчет остатков партий продуктов выполнен не полностью. "
                                  "Расход не выполнен по меню-требованиям:\n") +
                       failures.join(QLatin1Char('\n')),
                   ui::Icon::Warning);
        return RecalcResult::Failed;
    }
    ui::MsgBox(QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена."),
               ui::Icon::Information);
    return RecalcResult::Done;
}

}  // namespace

RecalcResult RecalcBatchConsumption(jet::Database& database, const QDate& fromDate,
                                    const RecalcProgress& progress) {
    // However the run ends.
    struct Finish {
        ~Finish() {
            RequirementExpenseRunning = false;
            RefreshReferenceWindows();
        }
    } finish;
    return Recalculate(database, fromDate, progress);
}
