#include "app/requirement_slots.h"

#include "common/message_box.h"
#include "common/shared_state.h"
#include "reference/record_seams.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_load.h"

namespace {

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
}
