#include "app/requirement_slots.h"

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/shared_state.h"
#include "reference/record_seams.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_load.h"

namespace {

// The main window's progress bar, emptied when the run is over.
RecalcProgress MainWindowProgress() {
    RecalcProgress progress;
    progress.begin = [](int count) { CurrentMainWindowPort().SetProgress(1, count, 1); };
    progress.step = [](int number) { CurrentMainWindowPort().SetProgressValue(number); };
    progress.end = [] { CurrentMainWindowPort().SetProgress(0, 1, 0); };
    return progress;
}

bool Report(const RequirementOutcome& outcome, const QString& failed) {
    if (!outcome.done()) {
        ui::MsgBox(failed + outcome.failure, ui::Icon::Warning);
    }
    return outcome.done();
}

}  // namespace

void InstallRequirementSlots() {
    ReferenceRecordSeams().CalcMenuRequirement = [](jet::Database& database,
                                                    std::int32_t dayMenuId) {
        RequirementDayMenuId = dayMenuId;
        return Report(CalcMenuRequirement(database),
                      QStringLiteral("Меню-требование не рассчитано: "));
    };
    ReferenceRecordSeams().LoadMenuRequirement = [](jet::Database& database,
                                                    std::int32_t requirementId) {
        CurrentRecordId = requirementId;
        return Report(LoadMenuRequirement(database),
                      QStringLiteral("Меню-требование не загружено: "));
    };
    ReferenceRecordSeams().RecalcBatchConsumption = [](jet::Database& database, const QDate& from) {
        const RecalcResult result = RecalcBatchConsumption(database, from, MainWindowProgress());
        return result == RecalcResult::Done || result == RecalcResult::NothingToDo;
    };
}
