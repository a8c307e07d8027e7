/*
 * Passes, refuses or questions a card's row by the rules of its mode: duplicate lines, nested
 * dishes, overlapping loss periods, dishes without outputs or a recipe. Three public functions
 * look at state.mode, and WriteRow calls them in a fixed order: CheckRowBeforeWriting and
 * CheckSeasonalPeriod before CreateRow, CheckAndPrepareRow after it. The helpers read the chosen
 * ids from the card, look in the database for a conflicting row other than the card's own, and
 * return a CheckResult that may carry the field to focus. The currency branch differs from the
 * rest: it updates other rows and then passes.
 */
#include <array>
#include <optional>
#include <utility>

#include "calc/dish_repeats.h"
#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_checks_common.h"

using namespace record_checks;

namespace {

// Whether the query yields a row. A query that cannot run throws: the check refuses the save.
bool Exists(jet::Database& database, const QString& sql,
            const std::vector<jet::Value>& parameters) {
    // A newly opened recordset stands on its first row, so EOF at this point means that nothing
    // matched. The parameters fill the question marks by position.
    return !database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot).EOF_();
}

// A role that the card does not have counts as unticked: has(i) is tested first, which also keeps
// a negative or too large index away from the vector.
bool IsTicked(const RecordCardState& state, int i) {
    return state.has(i) && state.fields[static_cast<std::size_t>(i)].checked;
}

// The ids of the list rows of roles `a` and `b`, or the refusal of the first with nothing chosen.
struct IdPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
    // When this is set, the two ids must not be used; they are still 0, which could pass for a
    // pair of equal ids.
    std::optional<CheckResult> refusal;
};
// Role `a` is tested first, so with both rows empty the refusal points at `a` and `b` is not
// looked at. Callers return the refusal before they touch the ids.
IdPair ChosenPair(const RecordCardState& state, FieldRole roleA, FieldRole roleB) {
    const int a = state.fieldWith(roleA);
    const int b = state.fieldWith(roleB);
    IdPair pair;
    const std::optional<std::int32_t> first = IdOf(state, a);
    if (!first) {
        pair.refusal = RefuseUnchosen(state, a);
        return pair;
    }
    const std::optional<std::int32_t> second = IdOf(state, b);
    if (!second) {
        pair.refusal = RefuseUnchosen(state, b);
        return pair;
    }
    pair.first = *first;
    pair.second = *second;
    return pair;
}

// Compares with exactly 0, so a small factor such as 0.001 passes. The row's index goes into the
// refusal, so that the focus can return to the factor.
CheckResult CheckUnitFactor(const RecordCardState& state) {
    const int factorRow = state.fieldWith(FieldRole::UnitFactor);
    if (NumberOf(state, factorRow) == 0) {
        return Refuse(QStringLiteral("Внимание! Введите ненулевой коэффициент пересчета!"),
                      factorRow);
    }
    return CheckResult::Pass();
}

// One ticked choice out of the three is enough. The refusal names no field, since no single one of
// them is the wrong one.
CheckResult CheckPrintChoice(const RecordCardState& state) {
    if (IsTicked(state, state.fieldWith(FieldRole::PrintChosenCards)) ||
        IsTicked(state, state.fieldWith(FieldRole::PrintCategoryCards)) ||
        IsTicked(state, state.fieldWith(FieldRole::PrintAllCards))) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Необходимо выбрать параметр печати в разделе \"Печатать:\"!"));
}

CheckResult CheckReplacement(const RecordCardState& state) {
    const IdPair ids = ChosenPair(state, FieldRole::Product, FieldRole::Substitute);
    if (ids.refusal) {
        return *ids.refusal;
    }
    // Equal ids mean that a product would replace itself. The focus goes to the substitute, which
    // leaves the product as chosen.
    if (ids.first == ids.second) {
        return Refuse(QStringLiteral("Продукт и продукт-заменитель совпадают. Измените выбранные "
                                     "значения."),
                      state.fieldWith(FieldRole::Substitute));
    }
    return CheckResult::Pass();
}

// A planned day's name once per type of menu, letter case aside (blanks count).
CheckResult CheckPlanDayName(jet::Database& database, const RecordCardState& state) {
    const int menuTypeRow = state.fieldWith(FieldRole::MenuType);
    const int nameRow = state.fieldWith(FieldRole::Name);
    const std::optional<std::int32_t> menuType = IdOf(state, menuTypeRow);
    if (!menuType) {
        return RefuseUnchosen(state, menuTypeRow);
    }
    const QString name = TextOf(state, nameRow);
    // Both sides are upper-cased, the column by Jet and the typed name by Qt: a stored
    // "Понедельник" and a typed "понедельник" both become "ПОНЕДЕЛЬНИК" and clash. The id<>?
    // condition leaves out the card's own row; without it a saved day would clash with itself at
    // its next change.
    if (!Exists(database,
                QStringLiteral("select * from days where id_type_menu=? and ucase(dname)=? and "
                               "id<>?"),
                {jet::Value(*menuType), jet::Value(name.toUpper()), jet::Value(OwnRowId(state))})) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Для типа меню ") + Quoted(TextOf(state, menuTypeRow)) +
                      QStringLiteral(" уже добавлен день ") + Quoted(name) +
                      QStringLiteral(". Измените выбранные значения."),
                  nameRow);
}

// A row of `table` other than this one for the pair of list rows of roles `a` and `b`.
CheckResult CheckPairOnce(jet::Database& database, const RecordCardState& state, FieldRole a,
                          FieldRole b, const QString& table, const QString& firstColumn,
                          const QString& secondColumn, const QString& message) {
    const IdPair ids = ChosenPair(state, a, b);
    if (ids.refusal) {
        return *ids.refusal;
    }
    // A query parameter can stand for a value but not for a table or column, so those names are
    // joined into the text. They must stay fixed names from the code, as in the two calls in
    // CheckRowBeforeWriting, and never come from what the user typed.
    if (!Exists(database,
                QStringLiteral("select * from ") + table + QStringLiteral(" where ") + firstColumn +
                    QStringLiteral("=? and ") + secondColumn + QStringLiteral("=? and id<>?"),
                {jet::Value(ids.first), jet::Value(ids.second), jet::Value(OwnRowId(state))})) {
        return CheckResult::Pass();
    }
    return Refuse(message);
}

// A recipe line may not nest its own dish, nor a dish that contains it.
CheckResult CheckNesting(jet::Database& database, const RecordCardState& state) {
    // Lines that nest nothing pass before the ids are read: a stored comment line, a line ticked
    // as a comment, and a line whose nested-dish mark is off. The stored comment flag is ignored
    // for a copy, where the card's own ticks decide.
    if ((state.recipeLineIsComment && !state.copy) ||
        IsTicked(state, state.fieldWith(FieldRole::CommentLine)) ||
        !IsTicked(state, state.fieldWith(FieldRole::NestedDish))) {
        return CheckResult::Pass();
    }
    // The line's item is the nested dish.
    const IdPair ids = ChosenPair(state, FieldRole::Dish, FieldRole::FreeText);
    if (ids.refusal) {
        return *ids.refusal;
    }
    const QString text = QStringLiteral("Нельзя вложить блюдо в себя!");
    // Direct nesting shows without a query: a line of dish 12 whose item is also dish 12 is
    // refused here. Nesting through other dishes is left to IsDishNestedInCard.
    if (ids.second == ids.first) {
        return Refuse(text, state.fieldWith(FieldRole::FreeText));
    }
    if (IsDishNestedInCard(database, ids.second, ids.first)) {
        return Refuse(text);
    }
    return CheckResult::Pass();
}

// A day of the year as (month, day), comparable in order.
int DayKey(std::int32_t month, std::int32_t day) {
    // The factor 32 is larger than the longest month, so a later month outranks whatever day the
    // earlier one has: (2, 28) gives 92 and (3, 1) gives 97. Keys serve for comparison only; their
    // difference is not a number of days.
    return month * 32 + day;
}

// The (month, day) period as stretches within one year: a period ending before it starts runs
// over the new year.
std::vector<std::pair<int, int>> Stretches(int from, int to) {
    // Equal ends make a period of one day, which stays a single stretch.
    if (from <= to) {
        return {{from, to}};
    }
    // Months count from 0 here, so (11, 31) is the year's last day with key 383 and (0, 1) its
    // first with key 1. A period from (10, 1) to (1, 15) has the keys 321 and 47 and becomes
    // 321..383 and 1..47.
    return {{from, DayKey(11, 31)}, {DayKey(0, 1), to}};
}

// Compares each stretch of one period with each of the other, at most four pairs. The period
// 321..47 meets 10..20 through its second stretch, 1..47.
bool Overlap(int fromA, int toA, int fromB, int toB) {
    for (const auto& a : Stretches(fromA, toA)) {
        for (const auto& b : Stretches(fromB, toB)) {
            // Both ends belong to a stretch, so two periods that share a single day overlap: 1..47
            // and 47..60 do, 1..47 and 48..60 do not.
            if (a.first <= b.second && b.first <= a.second) {
                return true;
            }
        }
    }
    return false;
}

// A line that stands already in the current document: the query's first two parameters are
// the document and the row left out. The focus goes to the row of `focus`.
CheckResult CheckDocumentDuplicate(jet::Database& database, const RecordCardState& state,
                                   const QString& sql, std::vector<jet::Value> parameters,
                                   const QString& message, FieldRole focus) {
    // Parameters bind by position, so the document and the own row go in front of what the caller
    // gave. A query passed here must therefore test its document column first and id<>? second; in
    // another order the values would land in the wrong conditions without an error. The vector is
    // taken by value, so the caller's list stays as it was.
    parameters.insert(parameters.begin(),
                      {jet::Value(state.request.documentId), jet::Value(OwnRowId(state))});
    if (!Exists(database, sql, parameters)) {
        return CheckResult::Pass();
    }
    return Refuse(message, state.fieldWith(focus));
}

// Mode Dishes: a card number once within its collection (the user may go on).
CheckResult CheckCardNumber(jet::Database& database, const RecordCardState& state) {
    const int numberRow = state.fieldWith(FieldRole::CardNumber);
    const int collectionRow = state.fieldWith(FieldRole::RecipeCollection);
    const std::optional<std::int32_t> collection = IdOf(state, collectionRow);
    if (!collection) {
        return RefuseUnchosen(state, collectionRow);
    }
    const QString number = TextOf(state, numberRow);
    // The number is compared as text, exactly as TextOf returns it, and only within the chosen
    // collection; the same number in another collection does not count.
    if (!Exists(database,
                QStringLiteral("select id from card_recipes where id_receptur=? and id<>? and "
                               "number=?"),
                {jet::Value(*collection), jet::Value(OwnRowId(state)), jet::Value(number)})) {
        return CheckResult::Pass();
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Технологическая карта с номером ") + Quoted(number) +
            QStringLiteral(" из сборника рецептур ") + Quoted(TextOf(state, collectionRow)) +
            QStringLiteral(" уже добавлена. Продолжить сохранение?"),
        ui::Icon::None, ui::Buttons::YesNo);
    // A repeated number is a question, not a refusal: Yes lets the save go on with the duplicate,
    // No stops it and puts the focus on the number.
    return answer == ui::Answer::Yes ? CheckResult::Pass() : CheckResult::Stop(numberRow);
}

// Modes Receipts and Orders: a product line once per unit, price and store in a receipt or an
// order.
CheckResult CheckStoreLine(jet::Database& database, const RecordCardState& state) {
    // This flag picks the table, the document column and the noun in the message together, so that
    // the text names the kind of document that was searched.
    const bool receipt = state.mode == ref_mode::Receipts;
    // The store is found by the text "Склад" and not by a role, so this text has to stay in step
    // with the card's row.
    const int storeRow = RowOf(state, QStringLiteral("Склад"));
    const IdPair productUnit = ChosenPair(state, FieldRole::Product, FieldRole::Unit);
    if (productUnit.refusal) {
        return *productUnit.refusal;
    }
    const std::optional<std::int32_t> store = IdOf(state, storeRow);
    if (!store) {
        return RefuseUnchosen(state, storeRow);
    }
    const QString price = state.textWith(FieldRole::Price);
    // For a receipt the pieces join to "select id from storage where id_receipt=? and id<>? and
    // id_product=? and id_ed_izmer=? and cost=? and idss=?". The first two values come from
    // CheckDocumentDuplicate, the other four from the list below, in this order.
    const QString sql = QStringLiteral("select id from ") +
                        (receipt ? QStringLiteral("storage where id_receipt")
                                 : QStringLiteral("order_point where id_orders")) +
                        QStringLiteral(
                            "=? and id<>? and id_product=? and id_ed_izmer=? and "
                            "cost=? and idss=?");
    // The price passes through CardNumber for the query and again for the message, so the user
    // sees the number that was compared and not the typed text. A line that differs in price, unit
    // or store counts as another line and passes.
    return CheckDocumentDuplicate(
        database, state, sql,
        {jet::Value(productUnit.first), jet::Value(productUnit.second),
         jet::Value(CardNumber(price)), jet::Value(*store)},
        QStringLiteral("Продукт ") + Quoted(state.textWith(FieldRole::Product)) +
            QStringLiteral(" в единицах измерения ") + Quoted(state.textWith(FieldRole::Unit)) +
            QStringLiteral(" с ценой за единицу измерения ") + FigureText(CardNumber(price)) +
            QLatin1Char(' ') +
            MainCurrencyShortName(database) + QStringLiteral(" уже добавлен на склад ") +
            Quoted(TextOf(state, storeRow)) + QStringLiteral(" в текущем ") +
            (receipt ? QStringLiteral("приходе") : QStringLiteral("заказе")) +
            QStringLiteral(". Измените введенное значение."),
        FieldRole::Product);
}

// The lot alone decides here: a second line for the same lot in one write-off is refused whatever
// its quantity.
CheckResult CheckWriteOffLine(jet::Database& database, const RecordCardState& state) {
    const int lotRow = state.fieldWith(FieldRole::Lot);
    const std::optional<std::int32_t> lot = IdOf(state, lotRow);
    if (!lot) {
        return RefuseUnchosen(state, lotRow);
    }
    return CheckDocumentDuplicate(
        database, state,
        QStringLiteral("select id from spisanie_point where id_spisanie=? and id<>? and "
                       "id_storage=?"),
        {jet::Value(*lot)},
        QStringLiteral("Продукт ") + Quoted(TextOf(state, lotRow)) +
            QStringLiteral(" уже добавлен в текущем списании. Измените введенное значение."),
        FieldRole::Lot);
}

// The lot and the type of eaters count together, so one lot may stand in the same expense once for
// each type.
CheckResult CheckExpenseLineOnce(jet::Database& database, const RecordCardState& state) {
    const IdPair ids = ChosenPair(state, FieldRole::Lot, FieldRole::EaterType);
    if (ids.refusal) {
        return *ids.refusal;
    }
    return CheckDocumentDuplicate(
        database, state,
        QStringLiteral("select id from expense where id_expence_docum=? and id<>? and "
                       "id_storage=? and id_type_eating=?"),
        {jet::Value(ids.first), jet::Value(ids.second)},
        QStringLiteral("Продукт ") + Quoted(state.textWith(FieldRole::Lot)) +
            QStringLiteral(" для типа довольствующихся ") +
            Quoted(state.textWith(FieldRole::EaterType)) +
            QStringLiteral(" уже добавлен в текущем расходе. Измените введенное значение."),
        FieldRole::Lot);
}

// Mode Currencies: a main currency takes the mark from every other one. A failure is the caller's.
void TakeMainMarkFromOthers(jet::Database& database, const RecordCardState& state) {
    // Without the tick nothing is changed, so saving an ordinary currency leaves the main one in
    // place.
    if (!IsTicked(state, RowOf(state, QStringLiteral("Основная")))) {
        return;
    }
    // Called from WriteRow while the save's transaction is open, so if a later step stops the
    // save, the other currencies get their marks back with the rollback.
    database.Execute(QStringLiteral("update valuta set status=0 where IDVAL<>?"),
                     {jet::Value(OwnRowId(state))});
}

// Serves two callers: CheckPlanMenuDish shows it as a notice, CheckDayMenuDish puts "not added" in
// front and refuses with it.
QString NoOutputsText(const QString& dish) {
    return QStringLiteral("На блюдо ") + Quoted(dish) +
           QStringLiteral(
               " не введены выходы по типам довольствующихся. Необходимо ввести "
               "выходы для корректной работы программы.");
}

QString NoRecipeText(const QString& dish) {
    return QStringLiteral("На блюдо ") + Quoted(dish) +
           QStringLiteral(
               " не введена рецептура. Необходимо ввести ингредиенты для корректной "
               "работы программы.");
}

// One line under the dish is enough; the query does not look at what the line holds.
bool HasRecipe(jet::Database& database, std::int32_t dish) {
    return Exists(database, QStringLiteral("select id from recipes where id_card_recipes=?"),
                  {jet::Value(dish)});
}

// Mode PlanMenus: a dish once per planned day (and meal); a dish without outputs or recipe is added
// after a notice.
CheckResult CheckPlanMenuDish(jet::Database& database, const RecordCardState& state) {
    // Day, meal and dish are tested in this order, and the first one with nothing chosen gives the
    // refusal. The three ids are needed before the plan can be searched.
    const int dayRow = state.fieldWith(FieldRole::PlanDay);
    const int groupRow = state.fieldWith(FieldRole::Meal);
    const int dishRow = state.fieldWith(FieldRole::Dish);
    const std::optional<std::int32_t> day = IdOf(state, dayRow);
    if (!day) {
        return RefuseUnchosen(state, dayRow);
    }
    const std::optional<std::int32_t> group = IdOf(state, groupRow);
    if (!group) {
        return RefuseUnchosen(state, groupRow);
    }
    const std::optional<std::int32_t> dish = IdOf(state, dishRow);
    if (!dish) {
        return RefuseUnchosen(state, dishRow);
    }
    // The kept row is the one that must not count as a repeat of itself. A change passes its own
    // id; a copy passes 0, so the row it was copied from counts like the others.
    if (!CanAddDishToPlanDay(database, {.dayId = *day,
                                        .cardId = *dish,
                                        .mealId = *group,
                                        .menuTypeStatus = state.menuTypeStatus,
                                        .keptRowId = state.copy ? 0 : state.recordId})) {
        return CheckResult::Stop(groupRow);
    }
    const QString dishName = TextOf(state, dishRow);
    // An output for one type of eaters of the menu's type is enough to skip the notice. Missing
    // outputs do not stop the save here, unlike in CheckDayMenuDish.
    if (!Exists(database,
                QStringLiteral("select id from output where id_card_recipe=? and id_type_eating "
                               "in (select id from type_eating where id_type_menu=?)"),
                {jet::Value(*dish), jet::Value(state.request.rowMenuTypeId)})) {
        ui::MsgBox(NoOutputsText(dishName), ui::Icon::Information, ui::Buttons::Ok);
    }
    // Tested apart from the outputs, so a dish that lacks both brings two notices and is then
    // passed.
    if (!HasRecipe(database, *dish)) {
        ui::MsgBox(NoRecipeText(dishName), ui::Icon::Information, ui::Buttons::Ok);
    }
    return CheckResult::Pass();
}

// Mode DayMenus: a day menu takes only dishes with an output for the type of eaters and a recipe.
CheckResult CheckDayMenuDish(jet::Database& database, const RecordCardState& state) {
    const int dishRow = state.fieldWith(FieldRole::Dish);
    const IdPair ids = ChosenPair(state, FieldRole::Dish, FieldRole::EaterType);
    if (ids.refusal) {
        return *ids.refusal;
    }
    const QString refused = QStringLiteral("Блюдо не добавлено. ");
    const QString dishName = TextOf(state, dishRow);
    // The output must be for exactly the chosen type of eaters; one for another type of the same
    // menu does not help.
    if (!Exists(database,
                QStringLiteral("select id from output where id_card_recipe=? and "
                               "id_type_eating=?"),
                {jet::Value(ids.first), jet::Value(ids.second)})) {
        return Refuse(refused + NoOutputsText(dishName), dishRow);
    }
    // Reached once the output is found, so a dish that lacks both is refused for its outputs
    // first.
    if (!HasRecipe(database, ids.first)) {
        return Refuse(refused + NoRecipeText(dishName), dishRow);
    }
    return CheckResult::Pass();
}

}  // namespace

// Runs before CreateRow, so a refusal here comes before a new row exists. Modes without a rule of
// their own pass through the default branch.
CheckResult CheckRowBeforeWriting(jet::Database& database, const RecordCardState& state) {
    switch (state.mode) {
        case ref_mode::Units:
            return CheckUnitFactor(state);
        case ref_mode::RequirementPrintParameters:
            return CheckPrintChoice(state);
        case ref_mode::Replacements:
            return CheckReplacement(state);
        case ref_mode::PlanDays:
            return CheckPlanDayName(database, state);
        case ref_mode::VitaminContents:
            // The message is put together before the check runs, from the texts on the card, and
            // is used only if the pair is found.
            return CheckPairOnce(
                database, state, FieldRole::Product, FieldRole::Vitamin,
                QStringLiteral("vitamin_quantity"), QStringLiteral("id_product"),
                QStringLiteral("id_vitamin"),
                QStringLiteral("На продукт ") + Quoted(state.textWith(FieldRole::Product)) +
                    QStringLiteral(" уже добавлен витамин ") +
                    Quoted(state.textWith(FieldRole::Vitamin)) + QStringLiteral("."));
        case ref_mode::Outputs:
            // Same rule as for the vitamins, on the pair of dish and type of eaters; the column
            // names must follow the order of the two roles.
            return CheckPairOnce(
                database, state, FieldRole::Dish, FieldRole::EaterType, QStringLiteral("output"),
                QStringLiteral("id_card_recipe"), QStringLiteral("id_type_eating"),
                QStringLiteral("На блюдо ") + Quoted(state.textWith(FieldRole::Dish)) +
                    QStringLiteral(" для типа ") + Quoted(state.textWith(FieldRole::EaterType)) +
                    QStringLiteral(" уже добавлен выход."));
        case ref_mode::Recipes:
            return CheckNesting(database, state);
        default:
            return CheckResult::Pass();
    }
}

CheckResult CheckSeasonalPeriod(jet::Database& database, const RecordCardState& state) {
    // WriteRow calls this for each mode that gets as far as creating a row, so the other modes
    // have to pass at once.
    if (state.mode != ref_mode::SeasonLosses) {
        return CheckResult::Pass();
    }
    std::array<std::int32_t, 5> ids{};
    // The positions matter: ids[i] belongs to kRoles[i], and the key calculation below reads the
    // ids by index. Changing the order here means changing the indexes there.
    constexpr std::array<FieldRole, 5> kRoles{FieldRole::Product, FieldRole::PeriodStartDay,
                                              FieldRole::PeriodStartMonth, FieldRole::PeriodEndDay,
                                              FieldRole::PeriodEndMonth};
    // Stops at the first row with nothing chosen, so the dates are never built from a missing
    // part.
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        const int row = state.fieldWith(kRoles[i]);
        const std::optional<std::int32_t> id = IdOf(state, row);
        if (!id) {
            return RefuseUnchosen(state, row);
        }
        ids[i] = *id;
    }
    // Each day stands before its month in kRoles while DayKey takes the month first, hence index 2
    // before 1 and 4 before 3. The list ids are used directly as month and day.
    const int from = DayKey(ids[2], ids[1]);
    const int to = DayKey(ids[4], ids[3]);
    bool conflict = false;
    // Fetches the product's other periods and compares them in code, because a period that runs
    // over the new year cannot be tested with one plain range condition.
    jet::Recordset periods = database.OpenRecordset(
        QStringLiteral("select day_n, mes_n, day_o, mes_o from sezon where id_product=? and "
                       "idsez<>?"),
        {jet::Value(ids[0]), jet::Value(OwnRowId(state))}, jet::RecordsetType::Snapshot);
    // The conflict flag is part of the loop condition, so reading ends after the first overlapping
    // period.
    for (; !periods.EOF_() && !conflict; periods.MoveNext()) {
        // Reads a column of the row the recordset stands on at the moment of the call; the
        // recordset is captured by reference, so the values follow MoveNext.
        const auto field = [&](const char* name) {
            return periods.value(QString::fromLatin1(name)).toInt();
        };
        conflict = Overlap(from, to, DayKey(field("mes_n"), field("day_n")),
                           DayKey(field("mes_o"), field("day_o")));
    }
    if (!conflict) {
        return CheckResult::Pass();
    }
    // The focus goes to the first day of the period, though any of its four parts may be the one
    // to change.
    return Refuse(QStringLiteral("Для продукта ") + Quoted(state.textWith(FieldRole::Product)) +
                      QStringLiteral(" в выбранный период уже введено значение процента потерь. "
                                     "Выберите другой период."),
                  state.fieldWith(FieldRole::PeriodStartDay));
}

// Runs after CreateRow and before WriteFields, inside the save's transaction. A refusal here
// relies on the rollback to undo what the save has written so far.
CheckResult CheckAndPrepareRow(jet::Database& database, const RecordCardState& state) {
    switch (state.mode) {
        case ref_mode::Dishes:
            return CheckCardNumber(database, state);
        case ref_mode::Receipts:
        case ref_mode::Orders:
            return CheckStoreLine(database, state);
        case ref_mode::WriteOffs:
            return CheckWriteOffLine(database, state);
        case ref_mode::Currencies:
            // This step cannot refuse; a database error leaves through the exception and ends the
            // save in SaveOnce.
            TakeMainMarkFromOthers(database, state);
            return CheckResult::Pass();
        case ref_mode::Expenses:
            return CheckExpenseLineOnce(database, state);
        case ref_mode::PlanMenus:
            return CheckPlanMenuDish(database, state);
        case ref_mode::DayMenus:
            return CheckDayMenuDish(database, state);
        default:
            return CheckResult::Pass();
    }
}
