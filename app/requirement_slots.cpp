#include "app/requirement_slots.h"

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "reference/record_seams.h"
#include "requirement/batch_recalculation.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_state.h"

namespace {

// The main window's progress bar, emptied when the run is over.
RecalcProgress MainWindowProgress() {
    RecalcProgress progress;
    progress.begin = [](int count) { CurrentMainWindowPort().SetProgress(1, count, 1); };
    progress.step = [](int number) { CurrentMainWindowPort().SetProgressValue(number); };
    progress.end = [] { CurrentMainWindowPort().SetProgress(0, 1, 0); };
    return progress;
}

bool Report(const WorkingCopyResult& copy, const QString& failed) {
    if (!copy.done()) {
        ui::MsgBox(failed + copy.failure, ui::Icon::Warning);
        return false;
    }
    PublishWorkingCopy(copy);
    return true;
}

}  // namespace

void InstallRequirementSlots() {
    ReferenceRecordSeams().CalcMenuRequirement = [](jet::Database& database,
                                                    std::int32_t dayMenuId) {
        RequirementDayMenuId = dayMenuId;
        const WorkingCopyResult copy = ComputeRequirement(database, {.dayMenuId = dayMenuId});
        if (copy.done()) {
            MenuTypeStatus = copy.menuTypeStatus;
        }
        return Report(copy, QStringLiteral("Меню-требование не рассчитано: "));
    };
    ReferenceRecordSeams().LoadMenuRequirement = [](jet::Database& database,
                                                    std::int32_t requirementId) {
        CurrentRecordId = requirementId;
        return Report(LoadRequirement(database, {.dayMenuId = RequirementDayMenuId,
                                                 .requirementId = requirementId}),
                      QStringLiteral("Меню-требование не загружено: "));
    };
    // The requirement window's expense, while its store document editor lives, leaves its own
    // day menu out; whichever way the run ends, that expense is over.
    ReferenceRecordSeams().RecalcBatchConsumption = [](jet::Database& database, const QDate& from) {
        RecalcRequest request{.fromDate = from};
        if (RequirementExpenseRunning) {
            request.runningDayMenuId = RequirementDayMenuId;
        }
        request.progress = MainWindowProgress();
        request.reloadStoreDocuments = RefreshStoreDocumentWindows;
        request.reloadReferences = RefreshReferenceWindows;
        const RecalcResult result = RecalcBatchConsumption(database, request);
        RequirementExpenseRunning = false;
        return result == RecalcResult::Done || result == RecalcResult::NothingToDo;
    };
}
