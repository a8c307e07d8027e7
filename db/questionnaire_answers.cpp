/*
 * Supplies the choices of the new-database questionnaire and turns its answers into a meal-scheme
 * code and a summary text. Each list is built on first use and shared by later calls, so the
 * returned references stay valid while the program runs.
 */
#include "db/questionnaire_answers.h"

#include <array>

const std::vector<ChoiceListItem>& NormsEditionChoices() {
    static const std::vector<ChoiceListItem> items =
        ChoiceListItems(250);  // the fixed list of editions
    return items;
}

const std::vector<ChoiceListItem>& WorkWeekChoices() {
    static const std::vector<ChoiceListItem> items = {
        {QStringLiteral("5-дневная"), 1},
        {QStringLiteral("6-дневная"), 2},
        {QStringLiteral("7-дневная"), 3},
    };
    return items;
}

const std::vector<ChoiceListItem>& StayChoices() {
    static const std::vector<ChoiceListItem> items = {
        {QStringLiteral("до 5 часов"), kShortStay},
        {QStringLiteral("8-10 часов"), 1},
        {QStringLiteral("11-12 часов"), kLongDayStay},
        {QStringLiteral("24 часа"), 4},
    };
    return items;
}

// The codes overlap: an 11-12 hour stay without the dense snack and a 24 hour stay both give 4, so
// the stay cannot be read back from the scheme.
int MealSchemeForStay(int stay, int mealPair, bool denseAfternoonSnack) {
    // Meal pairs of a short stay: ЗАВТРАК/ЗАВТРАК 2, ЗАВТРАК/ОБЕД, ЗАВТРАК 2/ОБЕД, ОБЕД/ПОЛДНИК,
    // ПОЛДНИК/УЖИН, УЖИН/УЖИН 2.
    static constexpr std::array<int, 6> kShortStaySchemes = {6, 7, 8, 9, 8, 10};
    if (stay == kShortStay) {
        // Pair 1 gives 7, while pairs 2 and 4 both give 8. A position outside 0..5, such as -1,
        // falls back to the stay itself, which is 0 here.
        return mealPair >= 0 && mealPair < int(kShortStaySchemes.size())
                   ? kShortStaySchemes[mealPair]
                   : stay;
    }
    if (stay == kLongDayStay) {
        return denseAfternoonSnack ? 5 : 4;
    }
    return stay;
}

QString QuestionnaireSummary(const QString& edition, const QString& workWeek, const QString& stay,
                             bool fillPlanMenu) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("База данных будет создана с параметрами: ") + crlf +
           QStringLiteral("Правовой акт: ") + edition + crlf + QStringLiteral("Рабочая неделя: ") +
           workWeek + crlf + QStringLiteral("Время пребывания: ") + stay + crlf +
           (fillPlanMenu ? QStringLiteral("План-меню будет заполнен.")
                         : QStringLiteral("План-меню будет пуст."));
}
