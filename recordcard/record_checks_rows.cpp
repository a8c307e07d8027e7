#include <array>
#include <optional>
#include <utility>

#include "calc/dish_repeats.h"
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
    return !database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot).EOF_();
}

bool IsTicked(const RecordCardState& state, int i) {
    return state.has(i) && state.fields[static_cast<std::size_t>(i)].checked;
}

// The ids of list rows `a` and `b`, or the refusal of the first with nothing chosen.
struct IdPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::optional<CheckResult> refusal;
};
IdPair ChosenPair(const RecordCardState& state, int a, int b) {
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

CheckResult CheckUnitFactor(const RecordCardState& state) {
    if (NumberOf(state, 1) == 0) {
        return Refuse(QStringLiteral("Внимание! Введите ненулевой коэффициент пересчета!"), 1);
    }
    return CheckResult::Pass();
}

CheckResult CheckPrintChoice(const RecordCardState& state) {
    if (IsTicked(state, 1) || IsTicked(state, 2) || IsTicked(state, 3)) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Необходимо выбрать параметр печати в разделе \"Печатать:\"!"));
}

CheckResult CheckReplacement(const RecordCardState& state) {
    const IdPair ids = ChosenPair(state, 0, 1);
    if (ids.refusal) {
        return *ids.refusal;
    }
    if (ids.first == ids.second) {
        return Refuse(QStringLiteral("Продукт и продукт-заменитель совпадают. Измените выбранные "
                                     "значения."),
                      1);
    }
    return CheckResult::Pass();
}

// A planned day's name once per type of menu, letter case aside (blanks count).
CheckResult CheckPlanDayName(jet::Database& database, const RecordCardState& state) {
    const std::optional<std::int32_t> menuType = IdOf(state, 0);
    if (!menuType) {
        return RefuseUnchosen(state, 0);
    }
    const QString name = TextOf(state, 1);
    if (!Exists(database,
                QStringLiteral("select * from days where id_type_menu=? and ucase(dname)=? and "
                               "id<>?"),
                {jet::Value(*menuType), jet::Value(name.toUpper()), jet::Value(OwnRowId(state))})) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Для типа меню ") + Quoted(TextOf(state, 0)) +
                      QStringLiteral(" уже добавлен день ") + Quoted(name) +
                      QStringLiteral(". Измените выбранные значения."),
                  1);
}

// A row of `table` for the pair of rows 0 and 1 other than this one.
CheckResult CheckPairOnce(jet::Database& database, const RecordCardState& state,
                          const QString& table, const QString& firstColumn,
                          const QString& secondColumn, const QString& message) {
    const IdPair ids = ChosenPair(state, 0, 1);
    if (ids.refusal) {
        return *ids.refusal;
    }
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
    constexpr int kNestRow = 2;
    constexpr int kCommentRow = 7;
    if ((state.recipeLineIsComment && !state.copy) || IsTicked(state, kCommentRow) ||
        !IsTicked(state, kNestRow)) {
        return CheckResult::Pass();
    }
    const IdPair ids = ChosenPair(state, 1, 3);
    if (ids.refusal) {
        return *ids.refusal;
    }
    const QString text = QStringLiteral("Нельзя вложить блюдо в себя!");
    if (ids.second == ids.first) {
        return Refuse(text, 3);
    }
    if (IsDishNestedInCard(database, ids.second, ids.first)) {
        return Refuse(text);
    }
    return CheckResult::Pass();
}

// A day of the year as (month, day), comparable in order.
int DayKey(std::int32_t month, std::int32_t day) {
    return month * 32 + day;
}

// The (month, day) period as stretches within one year: a period ending before it starts runs
// over the new year.
std::vector<std::pair<int, int>> Stretches(int from, int to) {
    if (from <= to) {
        return {{from, to}};
    }
    return {{from, DayKey(11, 31)}, {DayKey(0, 1), to}};
}

bool Overlap(int fromA, int toA, int fromB, int toB) {
    for (const auto& a : Stretches(fromA, toA)) {
        for (const auto& b : Stretches(fromB, toB)) {
            if (a.first <= b.second && b.first <= a.second) {
                return true;
            }
        }
    }
    return false;
}

// A line that stands already in the current document: the query's first two parameters are
// the document and the row left out.
CheckResult CheckDocumentDuplicate(jet::Database& database, const RecordCardState& state,
                                   const QString& sql, std::vector<jet::Value> parameters,
                                   const QString& message) {
    parameters.insert(parameters.begin(),
                      {jet::Value(CurrentDocumentId), jet::Value(OwnRowId(state))});
    if (!Exists(database, sql, parameters)) {
        return CheckResult::Pass();
    }
    return Refuse(message, 0);
}

// Mode Dishes: a card number once within its collection (the user may go on).
CheckResult CheckCardNumber(jet::Database& database, const RecordCardState& state) {
    constexpr int kNumberRow = 2;
    constexpr int kCollectionRow = 6;
    const std::optional<std::int32_t> collection = IdOf(state, kCollectionRow);
    if (!collection) {
        return RefuseUnchosen(state, kCollectionRow);
    }
    const QString number = TextOf(state, kNumberRow);
    if (!Exists(database,
                QStringLiteral("select id from card_recipes where id_receptur=? and id<>? and "
                               "number=?"),
                {jet::Value(*collection), jet::Value(OwnRowId(state)), jet::Value(number)})) {
        return CheckResult::Pass();
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Технологическая карта с номером ") + Quoted(number) +
            QStringLiteral(" из сборника рецептур ") + Quoted(TextOf(state, kCollectionRow)) +
            QStringLiteral(" уже добавлена. Продолжить сохранение?"),
        ui::Icon::None, ui::Buttons::YesNo);
    return answer == ui::Answer::Yes ? CheckResult::Pass() : CheckResult::Stop(kNumberRow);
}

// Modes Receipts and Orders: a product line once per unit, price and store in a receipt or an
// order.
CheckResult CheckStoreLine(jet::Database& database, const RecordCardState& state) {
    const bool receipt = state.mode == ref_mode::Receipts;
    const int storeRow = RowOf(state, QStringLiteral("Склад"));
    const IdPair productUnit = ChosenPair(state, 0, 1);
    if (productUnit.refusal) {
        return *productUnit.refusal;
    }
    const std::optional<std::int32_t> store = IdOf(state, storeRow);
    if (!store) {
        return RefuseUnchosen(state, storeRow);
    }
    const QString price = TextOf(state, 3);
    const QString sql = QStringLiteral("select id from ") +
                        (receipt ? QStringLiteral("storage where id_receipt")
                                 : QStringLiteral("order_point where id_orders")) +
                        QStringLiteral(
                            "=? and id<>? and id_product=? and id_ed_izmer=? and "
                            "cost=? and idss=?");
    return CheckDocumentDuplicate(
        database, state, sql,
        {jet::Value(productUnit.first), jet::Value(productUnit.second),
         jet::Value(CardNumber(price)), jet::Value(*store)},
        QStringLiteral("Продукт ") + Quoted(TextOf(state, 0)) +
            QStringLiteral(" в единицах измерения ") + Quoted(TextOf(state, 1)) +
            QStringLiteral(" с ценой за единицу измерения ") + price + QLatin1Char(' ') +
            MainCurrencyShortName(database) + QStringLiteral(" уже добавлен на склад ") +
            Quoted(TextOf(state, storeRow)) + QStringLiteral(" в текущем ") +
            (receipt ? QStringLiteral("приходе") : QStringLiteral("заказе")) +
            QStringLiteral(". Измените введенное значение."));
}

CheckResult CheckWriteOffLine(jet::Database& database, const RecordCardState& state) {
    const std::optional<std::int32_t> lot = IdOf(state, 0);
    if (!lot) {
        return RefuseUnchosen(state, 0);
    }
    return CheckDocumentDuplicate(
        database, state,
        QStringLiteral("select id from spisanie_point where id_spisanie=? and id<>? and "
                       "id_storage=?"),
        {jet::Value(*lot)},
        QStringLiteral("Продукт ") + Quoted(TextOf(state, 0)) +
            QStringLiteral(" уже добавлен в текущем списании. Измените введенное значение."));
}

CheckResult CheckExpenseLineOnce(jet::Database& database, const RecordCardState& state) {
    const IdPair ids = ChosenPair(state, 0, 3);
    if (ids.refusal) {
        return *ids.refusal;
    }
    return CheckDocumentDuplicate(
        database, state,
        QStringLiteral("select id from expense where id_expence_docum=? and id<>? and "
                       "id_storage=? and id_type_eating=?"),
        {jet::Value(ids.first), jet::Value(ids.second)},
        QStringLiteral("Продукт ") + Quoted(TextOf(state, 0)) +
            QStringLiteral(" для типа довольствующихся ") + Quoted(TextOf(state, 3)) +
            QStringLiteral(" уже добавлен в текущем расходе. Измените введенное значение."));
}

// Mode Currencies: a main currency takes the mark from every other one. A failure is the caller's.
void TakeMainMarkFromOthers(jet::Database& database, const RecordCardState& state) {
    if (!IsTicked(state, RowOf(state, QStringLiteral("Основная")))) {
        return;
    }
    database.Execute(QStringLiteral("update valuta set status=0 where IDVAL<>?"),
                     {jet::Value(OwnRowId(state))});
}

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

bool HasRecipe(jet::Database& database, std::int32_t dish) {
    return Exists(database, QStringLiteral("select id from recipes where id_card_recipes=?"),
                  {jet::Value(dish)});
}

// Mode PlanMenus: a dish once per planned day (and meal); a dish without outputs or recipe is added
// after a notice.
CheckResult CheckPlanMenuDish(jet::Database& database, const RecordCardState& state) {
    constexpr int kDayRow = 1;
    constexpr int kGroupRow = 2;
    constexpr int kDishRow = 3;
    const std::optional<std::int32_t> day = IdOf(state, kDayRow);
    if (!day) {
        return RefuseUnchosen(state, kDayRow);
    }
    const std::optional<std::int32_t> group = IdOf(state, kGroupRow);
    if (!group) {
        return RefuseUnchosen(state, kGroupRow);
    }
    const std::optional<std::int32_t> dish = IdOf(state, kDishRow);
    if (!dish) {
        return RefuseUnchosen(state, kDishRow);
    }
    if (!CanAddDishToPlanDay(database, *day, *dish, *group, MenuTypeStatus)) {
        return CheckResult::Stop(kGroupRow);
    }
    const QString dishName = TextOf(state, kDishRow);
    if (!Exists(database,
                QStringLiteral("select id from output where id_card_recipe=? and id_type_eating "
                               "in (select id from type_eating where id_type_menu=?)"),
                {jet::Value(*dish), jet::Value(RowMenuTypeId)})) {
        ui::MsgBox(NoOutputsText(dishName), ui::Icon::Information, ui::Buttons::Ok);
    }
    if (!HasRecipe(database, *dish)) {
        ui::MsgBox(NoRecipeText(dishName), ui::Icon::Information, ui::Buttons::Ok);
    }
    return CheckResult::Pass();
}

// Mode DayMenus: a day menu takes only dishes with an output for the type of eaters and a recipe.
CheckResult CheckDayMenuDish(jet::Database& database, const RecordCardState& state) {
    constexpr int kDishRow = 1;
    const IdPair ids = ChosenPair(state, kDishRow, 2);
    if (ids.refusal) {
        return *ids.refusal;
    }
    const QString refused = QStringLiteral("Блюдо не добавлено. ");
    const QString dishName = TextOf(state, kDishRow);
    if (!Exists(database,
                QStringLiteral("select id from output where id_card_recipe=? and "
                               "id_type_eating=?"),
                {jet::Value(ids.first), jet::Value(ids.second)})) {
        return Refuse(refused + NoOutputsText(dishName), kDishRow);
    }
    if (!HasRecipe(database, ids.first)) {
        return Refuse(refused + NoRecipeText(dishName), kDishRow);
    }
    return CheckResult::Pass();
}

}  // namespace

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
            return CheckPairOnce(database, state, QStringLiteral("vitamin_quantity"),
                                 QStringLiteral("id_product"), QStringLiteral("id_vitamin"),
                                 QStringLiteral("На продукт ") + Quoted(TextOf(state, 0)) +
                                     QStringLiteral(" уже добавлен витамин ") +
                                     Quoted(TextOf(state, 1)) + QStringLiteral("."));
        case ref_mode::Outputs:
            return CheckPairOnce(database, state, QStringLiteral("output"),
                                 QStringLiteral("id_card_recipe"), QStringLiteral("id_type_eating"),
                                 QStringLiteral("На блюдо ") + Quoted(TextOf(state, 0)) +
                                     QStringLiteral(" для типа ") + Quoted(TextOf(state, 1)) +
                                     QStringLiteral(" уже добавлен выход."));
        case ref_mode::Recipes:
            return CheckNesting(database, state);
        default:
            return CheckResult::Pass();
    }
}

CheckResult CheckSeasonalPeriod(jet::Database& database, const RecordCardState& state) {
    if (state.mode != ref_mode::SeasonLosses) {
        return CheckResult::Pass();
    }
    std::array<std::int32_t, 5> ids{};
    constexpr std::array<int, 5> kRows{0, 2, 3, 5, 6};  // product, day and month from, to
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const std::optional<std::int32_t> id = IdOf(state, kRows[i]);
        if (!id) {
            return RefuseUnchosen(state, kRows[i]);
        }
        ids[i] = *id;
    }
    const int from = DayKey(ids[2], ids[1]);
    const int to = DayKey(ids[4], ids[3]);
    bool conflict = false;
    jet::Recordset periods = database.OpenRecordset(
        QStringLiteral("select day_n, mes_n, day_o, mes_o from sezon where id_product=? and "
                       "idsez<>?"),
        {jet::Value(ids[0]), jet::Value(OwnRowId(state))}, jet::RecordsetType::Snapshot);
    for (; !periods.EOF_() && !conflict; periods.MoveNext()) {
        const auto field = [&](const char* name) {
            return periods.value(QString::fromLatin1(name)).toInt();
        };
        conflict = Overlap(from, to, DayKey(field("mes_n"), field("day_n")),
                           DayKey(field("mes_o"), field("day_o")));
    }
    if (!conflict) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Для продукта ") + Quoted(TextOf(state, 0)) +
                      QStringLiteral(" в выбранный период уже введено значение процента потерь. "
                                     "Выберите другой период."),
                  2);
}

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
