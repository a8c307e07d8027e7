#pragma once

#include <QString>
#include <vector>

#include "common/choice_lists.h"

// The answers of the new-database questionnaire: the edition of the sanitary norms, the working
// week, the children's stay and, for a short stay, the pair of meals served.

// The offered editions (3 and 4: the program's list of editions), working weeks (1..3) and
// stays (0, 1, 2, 4), in list order.
const std::vector<ChoiceListItem>& NormsEditionChoices();
const std::vector<ChoiceListItem>& WorkWeekChoices();
const std::vector<ChoiceListItem>& StayChoices();

// Stay values.
inline constexpr int kShortStay = 0;    // "до 5 часов": the meal pair decides
inline constexpr int kLongDayStay = 2;  // "11-12 часов": the dense afternoon snack decides
// Position of the meal pair the questionnaire starts with ("ЗАВТРАК/ОБЕД").
inline constexpr int kDefaultMealPair = 1;

// The meal-scheme code of a stay: a short stay by its meal pair (position 0..5 of the pairs),
// 11-12 hours by the dense afternoon snack, the others as they are.
int MealSchemeForStay(int stay, int mealPair, bool denseAfternoonSnack);

// The summary shown when the questionnaire closes.
QString QuestionnaireSummary(const QString& edition, const QString& workWeek, const QString& stay,
                             bool fillPlanMenu);
