#include "requirement/batch_recalculation.h"
#include "requirement/frm_form1.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_expense.h"
#include "requirement/requirement_load.h"

namespace {

// A request that leaves out the copy or the day menu it is about does not compile, where the
// values it was handed through before read as row 0, or as whatever another window left.
template <typename T>
concept BuildsEmpty = requires { T{}; };
template <typename T>
concept BuildsWithDayMenuAlone = requires { T{.dayMenuId = 1}; };

static_assert(!BuildsEmpty<ComputeRequirementRequest>);
static_assert(BuildsWithDayMenuAlone<ComputeRequirementRequest>);
static_assert(!BuildsWithDayMenuAlone<LoadRequirementRequest>);
static_assert(!BuildsWithDayMenuAlone<RequirementCommit>);
static_assert(!BuildsWithDayMenuAlone<RequirementExpense>);
static_assert(!BuildsEmpty<ReplaceLine>);
static_assert(!BuildsEmpty<ReplacementDialogRequest>);
static_assert(!BuildsEmpty<RecalcRequest>);

}  // namespace
