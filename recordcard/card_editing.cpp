/*
 * Reacts to the user's edits on a record card and keeps its dependent rows in step. The handlers
 * receive the index of the row that changed, mark the card modified where the edit counts as a
 * change, and refresh the rows that depend on it: units, prices, dish lists, norms, dates. A row's
 * tag holds the value to compare with, and isLoading keeps changes made by code from counting as
 * edits. The steps share their state through RecordCardState, above all its lists member, whose
 * ids are set before FillListRow is handed it.
 */
#include "recordcard/card_editing.h"

#include <algorithm>

#include "calc/sell_by_date.h"
#include "common/message_box.h"
#include "common/reference_search.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "recordcard/card_lookups.h"
#include "recordcard/card_values.h"
#include "recordcard/record_sql.h"

namespace {

// Answers nullptr for an index outside the card, so callers can test one pointer instead of the
// range.
CardField* Field(RecordCardState& state, int i) {
    return state.has(i) ? &state.fields[static_cast<std::size_t>(i)] : nullptr;
}

// The number the tag holds, -1 when it holds none.
int TagNumber(const CardField& field) {
    // The -1 equals the list index of a row with nothing chosen, so an empty tag and an empty
    // choice compare as unchanged. For a check box, whose state is compared as 0 or 1, an empty
    // tag differs from both.
    bool ok = false;
    const int value = field.tag.toInt(&ok);
    return ok ? value : -1;
}

// The brand of the chosen equipment (mode RoomEquipment).
void ShowEquipmentBrand(jet::Database& database, RecordCardState& state) {
    // The two rows are found by position, so the layout of this mode must keep the equipment at
    // index 1 and the brand at index 2. With no equipment chosen the brand is blanked.
    CardField* equipment = Field(state, 1);
    CardField* brand = Field(state, 2);
    if (equipment == nullptr || brand == nullptr) {
        return;
    }
    const auto id = equipment->selectedId();
    brand->text = id ? LookupValue(database,
                                   QStringLiteral("select * from OBORUDOV where idObor=") +
                                       QString::number(*id),
                                   QStringLiteral("Marka"))
                           .toString()
                     : QString();
}

// The product's planned price (modes Receipts and Orders).
void ShowPlannedPrice(jet::Database& database, RecordCardState& state) {
    CardField* price = state.fieldOf(FieldRole::Price);
    const CardField* productRow = state.fieldOf(FieldRole::Product);
    const auto product = productRow != nullptr ? productRow->selectedId() : std::nullopt;
    if (price == nullptr || !product) {
        return;
    }
    // The zero is written first so that a product without a planned price shows 0 and not the
    // price of the product chosen before it. With no product chosen the function has already
    // returned and the price stays.
    price->text = QStringLiteral("0");
    const jet::Value plan = LookupValue(database,
                                        QStringLiteral("select * from products where id=") +
                                            QString::number(*product) + QStringLiteral(";"),
                                        QStringLiteral("plpris"));
    if (!plan.toString().isEmpty()) {
        price->text = CardValueText(plan);
    }
}

// A newly chosen product of a stock lot brings its own unit (mode Stock).
void ShowNewLotProductUnit(jet::Database& database, RecordCardState& state) {
    CardField* productRow = state.fieldOf(FieldRole::Product);
    const auto product = productRow != nullptr ? productRow->selectedId() : std::nullopt;
    if (!product) {
        return;
    }
    productRow->tag = QString::number(*product);
    // lotProductId remembers whose unit was last brought in. Choosing the same product again stops
    // here, so a unit the user has changed by hand is not overwritten.
    if (*product == state.lotProductId) {
        return;
    }
    state.lotProductId = *product;
    const std::int32_t unit =
        (QStringLiteral("0") +
         LookupValue(database,
                     QStringLiteral("select * from products where id=") + QString::number(*product),
                     QStringLiteral("id_ed_izmer"))
             .toString())
            .toInt();
    if (CardField* units = state.fieldOf(FieldRole::Unit)) {
        SelectListById(*units, unit);
    }
}

// On leaving a list row: the item whose text equals the typed text, or no text at all.
void SelectByTypedText(RecordCardState& state, int f) {
    // While the recipe line is a comment its text is free, so it must not be wiped for matching no
    // item.
    if (state.mode == ref_mode::Recipes && state.recipeLineIsComment) {
        return;
    }
    CardField& field = state.fields[static_cast<std::size_t>(f)];
    if (state.mode == ref_mode::Norms && field.row.role == FieldRole::FreeText &&
        field.listIndex < 0 && !field.text.isEmpty()) {
        return;  // a new product-group name stays
    }
    // The comparison is exact, letter case included, and the first of several equal names wins.
    // The index is set without raising another list event.
    for (std::size_t k = 0; k < field.items.size(); ++k) {
        if (field.items[k].text == field.text) {
            field.listIndex = static_cast<int>(k);
            return;
        }
    }
    field.listIndex = -1;
    field.text.clear();
}

// Notes the dish category of a plan-menu or day-menu row.
void NoteDishCategory(RecordCardState& state) {
    // Works as a switch: with category 4 chosen the first call stores 4 and the next stores -1.
    // For a plan menu ChoosesDishCategory demands a value above 0, so the second event for one
    // choice, such as a key after a click, does not ask for the dishes again. No chosen category
    // counts as 0.
    const CardField* category = state.fieldOf(FieldRole::Meal);
    const std::int32_t id = category ? category->selectedId().value_or(0) : 0;
    state.lists.mealTypeId = state.lists.mealTypeId == id ? -1 : id;
}

// Rebuilds the rows that depend on the menu type's status. Under 1 the category row lists dish
// categories and the dish row is filled for the category of the current dish; under 2 the category
// row lists meals. Other values leave both rows alone. The day list is refilled in each case. All
// four rows must exist, or nothing is changed.
void ShowCardCategoryAndMeal(jet::Database& database, RecordCardState& state) {
    CardField* category = state.fieldOf(FieldRole::Meal);
    CardField* dish = state.fieldOf(FieldRole::Dish);
    CardField* menuType = state.fieldOf(FieldRole::MenuType);
    CardField* day = state.fieldOf(FieldRole::PlanDay);
    if (category == nullptr || dish == nullptr || menuType == nullptr || day == nullptr) {
        return;
    }
    const int grouping = menuType->listIndex >= 0 ? state.menuTypeStatus : 0;
    // The dish is noted before any list is refilled, because it both tells the category and has to
    // be selected again in the new dish list.
    state.planDishId = dish->selectedId().value_or(0);
    const bool loading = state.isLoading;
    if (grouping == 1) {
        category->label = QStringLiteral("Категория блюда");
        category->row.caption = category->label;
        category->row.column = QStringLiteral("id_type_meal");
        category->row.size = 0;
        FillListRow(*category, state.lists, 0);
        // The category must be stored before the dish row is filled, since FillListRow gets it
        // through state.lists.
        state.lists.mealTypeId =
            LookupValue(database,
                        QStringLiteral("SELECT * from card_recipes where id=") +
                            QString::number(state.planDishId) + QStringLiteral(";"),
                        QStringLiteral("id_type_meal"))
                .toInt();
        // The selections below restore what was chosen and are not edits. The flag goes back to
        // its earlier value, not to false, so a call made during loading leaves loading switched
        // on.
        state.isLoading = true;
        SelectListById(*category, *state.lists.mealTypeId);
        dish->row.size = 21;
        FillListRow(*dish, state.lists, 21);
        SelectListById(*dish, state.planDishId);
    } else if (grouping == 2) {
        category->label = QStringLiteral("Прием пищи");
        category->row.caption = category->label;
        category->row.column = QStringLiteral("id_eating");
        category->row.size = 9;
        FillListRow(*category, state.lists, 9);
    }
    state.isLoading = loading;
    // Without a chosen menu type the day list is filled for id 0.
    FillListRow(*day, state.lists, 13, menuType->selectedId().value_or(0));
}

// The grouping of the chosen type of menu (mode PlanMenus).
void FollowMenuTypeStatus(jet::Database& database, RecordCardState& state, int f, bool click) {
    // Reads the status of the chosen menu type and compares it with the one the card is laid out
    // for. If it is the same, a click on the menu type needs just its days listed again. If it
    // differs, say 2 after 1, the new status is stored, and the rows are rebuilt when the event
    // came from the menu type row itself.
    CardField* menuTypeRow = state.fieldOf(FieldRole::MenuType);
    CardField* day = state.fieldOf(FieldRole::PlanDay);
    const auto menuType = menuTypeRow != nullptr ? menuTypeRow->selectedId() : std::nullopt;
    if (!menuType || day == nullptr) {
        return;
    }
    const bool menuTypeChosen = f == state.fieldWith(FieldRole::MenuType);
    const auto status =
        FirstLookupValue(database, QStringLiteral("select * from type_menu where id=?;"),
                         {jet::Value(*menuType)}, QStringLiteral("status"));
    if (!status) {
        return;
    }
    if (status->toInt() == state.menuTypeStatus) {
        if (click && menuTypeChosen) {
            FillListRow(*day, state.lists, 13, *menuType);
        }
        return;
    }
    state.menuTypeStatus = status->toInt();
    if (menuTypeChosen) {
        ShowCardCategoryAndMeal(database, state);
    }
}

// The dishes of the chosen category.
void RefillDishesOfCategory(RecordCardState& state) {
    // The category's tag holds the list index whose dishes are shown. With tag "3" and index 3 the
    // list is already right, so only the category id is reset to -1. With index 5 the dishes are
    // listed again and the tag becomes "5". Status 1 uses a different dish list from the other
    // statuses.
    CardField* category = state.fieldOf(FieldRole::Meal);
    CardField* dish = state.fieldOf(FieldRole::Dish);
    if (category == nullptr || dish == nullptr) {
        return;
    }
    if (category->listIndex < 0) {
        state.lists.mealTypeId = 0;
    }
    if (category->listIndex == TagNumber(*category)) {
        state.lists.mealTypeId = -1;
        return;
    }
    state.lists.mealTypeId = category->selectedId().value_or(0);
    category->tag = QString::number(category->listIndex);
    dish->row.size = state.menuTypeStatus == 1 ? 21 : 10;
    FillListRow(*dish, state.lists, dish->row.size);
}

// Whether a choice in row `f` is a dish category whose dishes the dish row lists.
bool ChoosesDishCategory(const RecordCardState& state, int f) {
    // The test for f >= 0 keeps a layout without a category row from matching. A plan menu also
    // needs a category id above 0, which NoteDishCategory has just set or switched off; a day menu
    // refills without that condition.
    const bool category = f >= 0 && f == state.fieldWith(FieldRole::Meal);
    return (state.mode == ref_mode::PlanMenus && category && state.lists.mealTypeId > 0 &&
            state.menuTypeStatus == 1) ||
           (state.mode == ref_mode::DayMenus && category && state.menuTypeStatus == 1);
}

// The recipe line's dish was chosen (mode Recipes, field 1).
void RecipeLineDish(jet::Database& database, RecordCardState& state) {
    const CardField* dish = state.fieldOf(FieldRole::Dish);
    const CardField* nested = state.fieldOf(FieldRole::NestedDish);
    const CardField* comment = state.fieldOf(FieldRole::CommentLine);
    if (dish == nullptr || nested == nullptr || comment == nullptr) {
        return;
    }
    // The card id goes first because the list of main lines is filled from state.lists. The two
    // flags must likewise be copied from the boxes before RecipeLineComment, which reads the flags
    // and not the boxes.
    if (const auto id = dish->selectedId()) {
        state.lists.cardId = *id;
    }
    state.recipeLineIsCard = nested->checked;
    state.recipeLineIsComment = comment->checked;
    RecipeLineMainProduct(state);
    RecipeLineComment(database, state);
}

}  // namespace

// Handles the four list events in one sequence, and its order carries meaning: look-ups that must
// also work during loading come first, then the loading check, then the modified mark, then typed
// text is turned into a choice, and only after that do the dependent rows read the chosen item.
void OnListEvent(jet::Database& database, RecordCardState& state, int f, ListEvent event) {
    if (!state.has(f)) {
        return;
    }
    const int mode = state.mode;
    CardField& field = state.fields[static_cast<std::size_t>(f)];
    const bool click = event == ListEvent::Click;
    const bool change = event == ListEvent::Change;
    const bool key = event == ListEvent::KeyDown;
    const bool leave = event == ListEvent::LostFocus;
    const bool storeLine = mode == ref_mode::Expenses || mode == ref_mode::WriteOffs;
    const FieldRole role = field.row.role;
    const bool product = role == FieldRole::Product;

    if (leave && mode == ref_mode::Search) {
        return;
    }
    if (click || leave) {
        if (role == FieldRole::Equipment) {
            ShowEquipmentBrand(database, state);
        }
    }
    // These run before the loading check, so a product chosen by code brings its price or unit
    // too.
    if (click) {
        if ((mode == ref_mode::Receipts || mode == ref_mode::Orders) && product) {
            ShowPlannedPrice(database, state);
        }
        if (mode == ref_mode::Stock && product) {
            ShowNewLotProductUnit(database, state);
        }
    }
    // A search card is never marked modified here; a changed choice just makes the next search
    // start afresh.
    if (mode == ref_mode::Search) {
        ListSearching().restartHere();
        return;
    }
    if ((click || change) && state.isLoading) {
        return;  // a choice the loading makes changes nothing
    }
    // The tag must still hold the index from before the event, and RefillDishesOfCategory below
    // overwrites it, so the comparison has to come first. Clicking the item at index 3 again while
    // the tag is "3" marks nothing.
    if (click && TagNumber(field) != field.listIndex) {
        MarkModified(state);
    }
    if (change) {
        MarkModified(state);
    }
    if (leave) {
        // Has to come before the steps for a left row: they read selectedId, which is right only
        // once the typed text is matched to an item or wiped.
        SelectByTypedText(state, f);
    }
    if (click && storeLine) {
        ShowLotUnit(database, state);
        ShowLotStore(database, state);
    }
    if ((click || change) && mode == ref_mode::Recipes && role == FieldRole::Dish) {
        RecipeLineDish(database, state);
    }
    // Runs for events of any list row of these modes, and before ChoosesDishCategory, which relies
    // on the category id set here.
    if ((click || change || key) && (mode == ref_mode::PlanMenus || mode == ref_mode::DayMenus)) {
        NoteDishCategory(state);
    }
    if (mode == ref_mode::PlanMenus) {
        FollowMenuTypeStatus(database, state, f, click);
    }
    // Leaving the row refills the dishes for a plan menu only; a day menu does so on the other
    // events.
    if (ChoosesDishCategory(state, f) && (!leave || mode == ref_mode::PlanMenus)) {
        RefillDishesOfCategory(state);
    }
    if ((mode == ref_mode::Receipts || mode == ref_mode::Orders) && product) {
        ShowProductUnit(database, state);
    }
    // If the typed product matched no item, its text has been wiped by now and RecalcSellByDate
    // returns without asking.
    if (leave && product && (mode == ref_mode::Receipts || mode == ref_mode::Stock)) {
        RecalcSellByDate(database, state);
    }
    // Only a click also refreshes the store, so scrolling or typing through the lots does not
    // change it.
    if ((change || key || leave) && storeLine) {
        ShowLotUnit(database, state);  // the unit only
    }
    if (mode == ref_mode::DayMenus && role == FieldRole::EaterType) {
        ShowEatersQuantity(database, state);
    }
    if (mode == ref_mode::Norms && (role == FieldRole::EaterType || role == FieldRole::FreeText)) {
        ShowGroupNorm(database, state);
    }
    // Unlike the click case above, this one lies behind the loading check. If the product was
    // already handled, lotProductId ends the call early.
    if (change && mode == ref_mode::Stock && product) {
        ShowNewLotProductUnit(database, state);  // a typed product too
    }
}

// Expects box.checked to hold the new state already. Boxes that exclude each other are cleared
// directly, without a further call to this handler, so one click cannot set off a chain.
void OnCheckClicked(jet::Database& database, RecordCardState& state, int i) {
    if (state.isLoading || !state.has(i)) {
        return;
    }
    CardField& box = state.fields[static_cast<std::size_t>(i)];
    if (TagNumber(box) != (box.checked ? 1 : 0)) {
        MarkModified(state);
    }
    const auto clear = [&state](std::initializer_list<FieldRole> roles) {
        for (const FieldRole role : roles) {
            if (CardField* other = state.fieldOf(role)) {
                other->checked = false;
            }
        }
    };
    const int mode = state.mode;
    const FieldRole role = box.row.role;
    if ((mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) &&
        box.checked) {
        // One box of each group is ticked.
        const std::initializer_list<FieldRole> printed = {
            FieldRole::PrintChosenCards, FieldRole::PrintCategoryCards, FieldRole::PrintAllCards};
        const std::initializer_list<FieldRole> computed = {FieldRole::PerHundredGrams,
                                                           FieldRole::PerEaterOutputs};
        // Ticking PrintAllCards clears the other two boxes of its group and leaves the computed
        // group alone. Unticking a box does not come here, so a group may end up with none ticked.
        for (const std::initializer_list<FieldRole>& group : {printed, computed}) {
            if (std::find(group.begin(), group.end(), role) == group.end()) {
                continue;
            }
            for (const FieldRole other : group) {
                if (other != role) {
                    clear({other});
                }
            }
        }
    }
    CardField* comment = state.fieldOf(FieldRole::CommentLine);
    CardField* nested = state.fieldOf(FieldRole::NestedDish);
    if (mode == ref_mode::Recipes && state.fieldOf(FieldRole::MainLine) != nullptr &&
        comment != nullptr && nested != nullptr) {
        // A comment excludes both other kinds, while a variant and a nested dish may be ticked
        // together. The boxes are settled before the calls below, which read them.
        if (box.checked) {
            if (role == FieldRole::VariantLine || role == FieldRole::NestedDish) {
                clear({FieldRole::CommentLine});
            } else if (role == FieldRole::CommentLine) {
                clear({FieldRole::VariantLine, FieldRole::NestedDish});
            }
        }
        RecipeLineMainProduct(state);
        state.recipeLineIsCard = nested->checked;
        state.recipeLineIsComment = comment->checked;
        // Being a variant does not change what the free-text row holds, so its list is not rebuilt
        // for that box.
        if (role != FieldRole::VariantLine) {
            RecipeLineComment(database, state);
        }
    }
    if (mode == ref_mode::Search) {
        ListSearching().restartHere();
    }
}

// Serves both loading and clicks, so it leaves the modified mark to its callers. Rows are found by
// caption, and the exact row of an energy distribution is the one with an empty caption. The
// option pair and the enabled rows are set together, so the exact figure and the interval bounds
// are never open at the same time.
void ApplyExactOrInterval(RecordCardState& state, bool interval) {
    const bool distribution = state.mode == ref_mode::EnergyDistribution;
    const auto find = [&state](const QString& caption) { return state.fieldByCaption(caption); };
    const auto exactOption = find(QStringLiteral("Точно"));
    const auto intervalOption = find(QStringLiteral("Интервал"));
    const auto exact = find(distribution ? QString() : QStringLiteral("Объем блюд, г"));
    const auto from =
        find(distribution ? QStringLiteral("от") : QStringLiteral("Объем блюд (min), г"));
    const auto to =
        find(distribution ? QStringLiteral("до") : QStringLiteral("Объем блюд (max), г"));
    // A caption the layout does not have is skipped, and the remaining rows are still set.
    const auto set = [&state](const std::optional<int>& i, auto apply) {
        if (i && state.has(*i)) {
            apply(state.fields[static_cast<std::size_t>(*i)]);
        }
    };
    set(intervalOption, [&](CardField& f) { f.checked = interval; });
    set(exactOption, [&](CardField& f) { f.checked = !interval; });
    set(exact, [&](CardField& f) { f.enabled = !interval; });
    set(from, [&](CardField& f) { f.enabled = interval; });
    set(to, [&](CardField& f) { f.enabled = interval; });
}

void OnOptionClicked(RecordCardState& state, int i) {
    if (state.isLoading ||
        (state.mode != ref_mode::DishVolumes && state.mode != ref_mode::EnergyDistribution) ||
        !state.has(i)) {
        return;
    }
    MarkModified(state);
    // The position of the exact option depends on the mode, and any other option counts as the
    // interval: for dish volumes index 2 gives exact and index 3 gives interval.
    const int exactPosition = state.mode == ref_mode::EnergyDistribution ? 1 : 2;
    ApplyExactOrInterval(state, i != exactPosition);
}

void OnTextChanged(RecordCardState& state, int i) {
    if (state.isLoading || !state.has(i)) {
        return;
    }
    const CardField& field = state.fields[static_cast<std::size_t>(i)];
    // Text that equals the tag again adds no mark, but a mark set by earlier typing is not taken
    // back here.
    if (field.text != field.tag) {
        MarkModified(state);
    }
}

void OnDateChanged(RecordCardState& state, int i) {
    if (state.isLoading || !state.has(i)) {
        return;
    }
    const CardField& field = state.fields[static_cast<std::size_t>(i)];
    // The tag is compared as text, so it must have been written in these same formats. For a date
    // row the time part is left out and a change in it alone goes unnoticed.
    const QString shown = field.row.kind == ControlKind::Time
                              ? field.dateTime.time().toString(QStringLiteral("HH:mm:ss"))
                              : field.dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (shown != field.tag) {
        MarkModified(state);
    }
}

void OnDateLeft(jet::Database& database, RecordCardState& state, int i) {
    // fieldByCaption answers an optional, so a card without the production date row matches no
    // index.
    if ((state.mode == ref_mode::Stock || state.mode == ref_mode::Receipts) &&
        state.fieldByCaption(QStringLiteral("Дата выработки")) == i) {
        RecalcSellByDate(database, state);
    }
}

// Offers to derive the sell-by date from the production date and the product's shelf life. An
// unmodified card is left alone, so merely opening one and leaving its rows asks nothing. The user
// is asked before the product is looked up, and any answer but Yes keeps the date.
void RecalcSellByDate(jet::Database& database, RecordCardState& state) {
    if (state.mode != ref_mode::Stock && state.mode != ref_mode::Receipts) {
        return;
    }
    if (!state.isModified) {
        return;
    }
    const auto sellBy = state.fieldByCaption(QStringLiteral("Реализовать до"));
    const auto made = state.fieldByCaption(QStringLiteral("Дата выработки"));
    const int productRow = state.fieldWith(FieldRole::Product);
    if (!sellBy || !made || productRow < 0) {
        return;
    }
    const CardField& product = state.fields[static_cast<std::size_t>(productRow)];
    // With no product there is neither a question nor a shelf life: the date stays.
    if (product.text.isEmpty()) {
        return;
    }
    const QDate madeOn = state.fields[static_cast<std::size_t>(*made)].dateTime.date();
    if (ui::MsgBox(QStringLiteral("Пересчитать дату реализации с учетом даты выработки и сроком "
                                  "хранения? \"Да\" - пересчитать, \"Нет\" - оставить прежней."),
                   ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    CardField& target = state.fields[static_cast<std::size_t>(*sellBy)];
    const auto id = product.selectedId();
    // A typed product that is not in the list, or one whose record is not found, has no shelf life
    // to add, so the sell-by date becomes the production date. A product found with its shelf life
    // left empty keeps the old date instead.
    if (!id) {
        target.dateTime.setDate(madeOn);
        return;
    }
    try {
        jet::Recordset rs = database.OpenRecordset(
            QStringLiteral("select time_storage,time_period from products where id=?;"),
            {jet::Value(*id)});
        if (rs.EOF_()) {
            target.dateTime.setDate(madeOn);
            return;
        }
        const jet::Value amount = rs.value(QStringLiteral("time_storage"));
        const jet::Value period = rs.value(QStringLiteral("time_period"));
        if (amount.isNull() || period.isNull()) {
            return;  // no shelf life: the date stays
        }
        // When SellByDate gives no result the date also stays. Writing the row directly does not
        // pass through OnDateChanged, and no mark is needed, because the card was already modified
        // to get this far.
        if (const auto date = SellByDate(madeOn, amount.toDouble(), period.toInt())) {
            target.dateTime.setDate(*date);
        }
    } catch (const jet::Error& error) {
        // The date stays.
        LogSkippedError(error);
    }
}

// Turns the free-text row into a comment, a nested dish or a product, going by the two flags, so
// callers must set them first. A comment takes precedence if both are set. Labels, list and field
// rules are changed together, because the row's meaning and its target column depend on the kind.
void RecipeLineComment(jet::Database& database, RecordCardState& state) {
    (void)database;
    const int lineRow = state.fieldWith(FieldRole::FreeText);
    CardField* mainRow = state.fieldOf(FieldRole::MainLine);
    if (lineRow < 0 || mainRow == nullptr) {
        return;
    }
    CardField& line = state.fields[static_cast<std::size_t>(lineRow)];
    CardField& main = *mainRow;
    const bool comment = state.recipeLineIsComment;
    const bool card = state.recipeLineIsCard;
    if (comment) {
        line.label = QStringLiteral("Комментарий");
        main.label = QStringLiteral("Комментарий к");
        // A chosen item's name is read before the list is emptied, and it stays in the row as the
        // start of the comment.
        const QString noted = line.listIndex >= 0 ? line.text : QString();
        line.items.clear();
        line.listIndex = -1;
        line.text = noted;
    } else if (card) {
        line.label = QStringLiteral("Вложенное блюдо");
        main.label = QStringLiteral("Основной продукт/блюдо");
        FillListRow(line, state.lists, 28);
    } else {
        line.label = QStringLiteral("Продукт");
        main.label = QStringLiteral("Основной продукт/блюдо");
        // The id is noted before the refill, which may put the product at another index, and is
        // then sought in the new list.
        const auto noted = line.selectedId();
        FillListRow(line, state.lists, 7);
        if (noted) {
            SelectListById(line, *noted);
        }
    }
    // The rules are applied to a copy of the layout, from which this row and two properties of the
    // weight rows are taken over, so the other rows keep their present settings. The same index is
    // used for rows and fields, so the two must stay in the same order.
    std::vector<FieldRow> rows = state.layoutRows();
    ApplyRecipeLineKind(rows, comment, card, false);
    line.row = rows[static_cast<std::size_t>(lineRow)];
    // The main line's requirement is its own (RecipeLineMainProduct).
    for (const FieldRole role : {FieldRole::GrossWeight, FieldRole::NetWeight}) {
        if (const std::optional<int> k = FieldWithRole(rows, role)) {
            state.fields[static_cast<std::size_t>(*k)].row.required =
                rows[static_cast<std::size_t>(*k)].required;
            state.fields[static_cast<std::size_t>(*k)].row.numberKind =
                rows[static_cast<std::size_t>(*k)].numberKind;
        }
    }
}

// The main line is what a variant or a comment belongs to. A plain line has none, so the row is
// closed, emptied and no longer required; leaving the old choice in it would keep a link the line
// no longer has. Otherwise the row opens and becomes required.
void RecipeLineMainProduct(RecordCardState& state) {
    CardField* mainRow = state.fieldOf(FieldRole::MainLine);
    const CardField* variant = state.fieldOf(FieldRole::VariantLine);
    const CardField* comment = state.fieldOf(FieldRole::CommentLine);
    if (mainRow == nullptr || variant == nullptr || comment == nullptr) {
        return;
    }
    CardField& main = *mainRow;
    if (!variant->checked && !comment->checked) {
        main.enabled = false;
        main.text.clear();
        main.listIndex = -1;
        main.row.required = 0;
        return;
    }
    main.enabled = true;
    // The dish id must be in state.lists before the list of main lines is filled from it.
    if (const CardField* dish = state.fieldOf(FieldRole::Dish); dish && dish->selectedId()) {
        state.lists.cardId = *dish->selectedId();
    }
    // The list is filled only while nothing is chosen, so an existing choice survives a click on
    // another box.
    if (main.listIndex < 0) {
        FillListRow(main, state.lists, 23);
    }
    // NumberDuplicateNames may change the texts of the items, so the shown text is taken again
    // from the chosen item; otherwise it could differ from its own list entry and be wiped by
    // SelectByTypedText when the row is left.
    const int chosen = main.listIndex;
    NumberDuplicateNames(main.items);
    if (chosen >= 0) {
        main.text = main.items[static_cast<std::size_t>(chosen)].text;
    }
    main.row.required = 1;
}
