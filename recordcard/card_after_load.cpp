/*
 * Finishes a record card once its rows have been loaded: sets defaults for new records, preselects
 * what the calling window asked for, restores stored choices and composes the title. AfterTheRows
 * is the entry point and tests the card's mode block by block, so several blocks can act on one
 * card. Preselections go through OnListEvent, the same handler that serves the user, so rows
 * depending on the chosen one can follow it. The title comes last because it may quote the text of
 * a row.
 */
#include "recordcard/card_load_steps.h"

#include "common/figure_text.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "recordcard/card_editing.h"

namespace {

// A record that is not loaded, or has no status value, opens as an exact figure; only a true
// status opens it as an interval.
void ExactOrIntervalAtLoad(RecordCardState& state) {
    if (state.mode != ref_mode::DishVolumes && state.mode != ref_mode::EnergyDistribution) {
        return;
    }
    bool interval = false;
    if (IsLoaded(state)) {
        const auto status = RecordValue(state, QStringLiteral("status"));
        interval = status && status->toBool();
    }
    ApplyExactOrInterval(state, interval);
}

// Answers the field of the first row, so the query itself must put the most frequent value on top:
// with unit 2 on 40 products and unit 5 on 25, the answer is 2. Nulls form a group of their own;
// when that group comes first the answer is nullopt and the next value is not tried.
std::optional<std::int32_t> FrequentId(jet::Database& database, const QString& sql,
                                       const QString& field) {
    const auto value = FirstRowValue(database, sql, field);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return value->toInt();
}

// Chooses by id in the list row of `role` and runs the click handler, as a choice made by code
// does.
void Preselect(jet::Database& database, RecordCardState& state, FieldRole role, std::int32_t id) {
    // The handler runs only when the row exists and the id was found in its list. In mode Stock,
    // choosing a product this way also brings its unit, because OnListEvent does that part before
    // it looks at isLoading.
    const int i = state.fieldWith(role);
    if (state.has(i) && SelectListById(state.fields[static_cast<std::size_t>(i)], id)) {
        OnListEvent(database, state, i, ListEvent::Click);
    }
}

// Offers the values most products already have, while the group comes from the calling window. The
// rounding query leaves nulls out, so products without a rule cannot outvote the rules in use; in
// the other two queries the null group takes part, and if it leads, the row gets no default.
void NewProductDefaults(jet::Database& database, RecordCardState& state) {
    if (const auto period =
            FrequentId(database,
                       QStringLiteral("select count(id),time_period from products "
                                      "group by time_period order by count(id) desc;"),
                       QStringLiteral("time_period"))) {
        Preselect(database, state, FieldRole::StoragePeriod, *period);
    }
    if (const auto unit =
            FrequentId(database,
                       QStringLiteral("select count(id),id_ed_izmer from products "
                                      "group by id_ed_izmer order by count(id) desc;"),
                       QStringLiteral("id_ed_izmer"))) {
        Preselect(database, state, FieldRole::Unit, *unit);
    }
    Preselect(database, state, FieldRole::ProductGroup, state.request.ownerId);
    if (const auto rule =
            FrequentId(database,
                       QStringLiteral("select count(id),rule_okr from products  where "
                                      "not rule_okr is null group by rule_okr order "
                                      "by count(id) desc;"),
                       QStringLiteral("rule_okr"))) {
        Preselect(database, state, FieldRole::Rounding, *rule);
    }
}

// A non-zero preset leaves the boxes as they are; with zero the choices stored in inf are
// restored. A stored 2 in allPrint ticks the second box of the list, PrintCategoryCards, while
// null, 0 or 4 ticks none. The box is ticked directly, without OnCheckClicked, so the other boxes
// of its group are not cleared here. The card counts as modified in either case.
void PrintCardChoices(jet::Database& database, RecordCardState& state) {
    if (state.request.context.printChoicePreset == 0) {
        const QString sql = QStringLiteral("select * from inf WHERE idlu=1;");
        // The stored choices are numbered from 1 in the order of their boxes.
        const auto tick = [&state](const std::optional<jet::Value>& stored,
                                   std::initializer_list<FieldRole> boxes) {
            if (!stored || stored->isNull()) {
                return;
            }
            const int choice = stored->toInt();
            if (choice < 1 || choice > static_cast<int>(boxes.size())) {
                return;
            }
            if (CardField* box = state.fieldOf(*(boxes.begin() + (choice - 1)))) {
                box->checked = true;
            }
        };
        tick(
            FirstRowValue(database, sql, QStringLiteral("allPrint")),
            {FieldRole::PrintChosenCards, FieldRole::PrintCategoryCards, FieldRole::PrintAllCards});
        if (state.mode == ref_mode::PrintParameters) {
            tick(FirstRowValue(database, sql, QStringLiteral("out")),
                 {FieldRole::PerHundredGrams, FieldRole::PerEaterOutputs});
        }
    }
    state.isModified = true;
}

// Modes without a case of their own get their caption and the record's name, or "Новая" for a new
// record and for a copy. The caption table is indexed by the mode number itself, so a mode that
// reaches the default branch must have an entry there.
void SetTitle(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const auto caption = [](int m) {
        return ProgramTables().itemCaption[static_cast<std::size_t>(m)];
    };
    switch (mode) {
        case ref_mode::Search:
            state.title = QStringLiteral("Найти: ") + state.request.searchedCaption;
            break;
        case ref_mode::RequirementOutputs:
            state.title =
                LookupValue(database,
                            QStringLiteral("select * from card_recipes where id=") +
                                QString::number(state.request.context.requirementCell.cardId) +
                                QStringLiteral(";"),
                            QStringLiteral("cname"))
                    .toString();
            break;
        case ref_mode::RequirementQuantities:
            state.title =
                QStringLiteral("Продукт: ") +
                LookupValue(database,
                            QStringLiteral("select * from products where id=") +
                                QString::number(state.request.context.requirementCell.productId) +
                                QStringLiteral(";"),
                            QStringLiteral("pname"))
                    .toString();
            break;
        case ref_mode::PrintParameters:
        case ref_mode::RequirementPrintParameters:
            state.title = caption(ref_mode::PrintParameters);
            break;
        case ref_mode::OutputsCard:
            state.title = QStringLiteral("Выход по категориям блюд");
            break;
        case ref_mode::Organization:
            state.title =
                caption(ref_mode::Organization) + QStringLiteral(": ") + state.recordNameText;
            break;
        case ref_mode::VitaminJournal:
            state.title = caption(ref_mode::VitaminJournal) + QStringLiteral(": ") +
                          state.textWith(FieldRole::Dish);
            break;
        default:
            state.title = caption(mode) + QStringLiteral(": ") +
                          (state.recordId == 0 || state.copy ? QStringLiteral("Новая")
                                                             : state.recordNameText);
            break;
    }
    // Names may hold "*"; the title's own " *" alone tells of unsaved changes.
    if (mode != ref_mode::Search) {
        state.title.remove(u'*');
    }
}

}  // namespace

// Expects the rows and their lists to be filled already. isNew looks at recordId alone; the copy
// flag is a separate matter and counts only in the title.
void AfterTheRows(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const bool isNew = state.recordId == 0;
    ExactOrIntervalAtLoad(state);
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts) && isNew) {
        RecalcSellByDate(database, state);
    }
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts || mode == ref_mode::Orders) &&
        isNew) {
        // Numeric rows of a new record start at zero instead of blank, the sum in the money
        // format; rows the layout lacks are skipped.
        for (const FieldRole role : {FieldRole::Quantity, FieldRole::Price, FieldRole::LineSum}) {
            if (CardField* field = state.fieldOf(role)) {
                field->text = role == FieldRole::LineSum ? MoneyText(0) : QStringLiteral("0");
            }
        }
    }
    CardField* sought = state.fieldOf(FieldRole::SearchText);
    if (mode == ref_mode::Search && sought != nullptr) {
        sought->text.clear();
        state.okCaption = QStringLiteral("Найти далее");
    }
    CardField* meal = state.fieldOf(FieldRole::Meal);
    if (mode == ref_mode::PlanMenus && isNew && meal != nullptr) {
        CardField& group = *meal;
        // A group id of -1 means that the caller named no group, so the first item is taken, if
        // there is one.
        if (state.request.context.planMenuGroupId == -1) {
            if (!group.items.empty()) {
                group.listIndex = 0;
                group.text = group.items.front().text;
            }
        } else {
            // The tag is put back to what it held before the selection, because
            // RefillDishesOfCategory compares it with the list index to decide whether the dishes
            // need listing again.
            const QString tag = group.tag;
            SelectListById(group, state.request.context.planMenuGroupId);
            group.tag = tag;
        }
    }
    // The dish category the card's dish lists keep.
    if (mode == ref_mode::PlanMenus && state.recordId != 0 && meal != nullptr) {
        // A saved plan menu keeps its category whatever the menu type's status, a day menu only
        // under status 1. Other cards, a new plan menu among them, start with -1, which stands for
        // no category.
        KeepChosenMealType(state, *meal);
    } else if (mode == ref_mode::DayMenus && state.menuTypeStatus == 1 && meal != nullptr) {
        KeepChosenMealType(state, *meal);
    } else {
        state.lists.mealTypeId = -1;
    }
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        PrintCardChoices(database, state);
    }
    if (mode == ref_mode::Products && isNew) {
        NewProductDefaults(database, state);
    }
    if (mode == ref_mode::Norms) {
        // The group of a norm is its freely typed row.
        CardField* group = state.fieldOf(FieldRole::FreeText);
        if (isNew) {
            // This choice can already run ShowGroupNorm through OnListEvent, but the group is not
            // chosen yet at that moment. The call after both branches shows the norm for the final
            // pair of eater type and group.
            Preselect(database, state, FieldRole::EaterType, state.request.ownerId);
            if (group != nullptr) {
                SelectListByText(*group, state.request.context.normGroupName);
            }
        } else if (group != nullptr) {
            state.loadedGroupIndex = group->listIndex;
        }
        ShowGroupNorm(database, state);
    }
    if (mode == ref_mode::Outputs) {
        // Here and in mode PlanDays the owner is chosen on existing records as well, since isNew
        // is not tested.
        Preselect(database, state, FieldRole::Dish, state.request.ownerId);
    }
    if (mode == ref_mode::PlanDays) {
        Preselect(database, state, FieldRole::MenuType, state.request.ownerId);
    }
    if (mode == ref_mode::Stock && isNew) {
        Preselect(database, state, FieldRole::Product, state.request.masterRowId);
        // A new lot goes to the store of the calling window.
        if (state.request.ownerId > 0) {
            Preselect(database, state, FieldRole::Store, state.request.ownerId);
        }
    }
    if (isNew && mode == ref_mode::VitaminContents) {
        Preselect(database, state, FieldRole::Product, state.request.masterRowId);
    }
    if (isNew && mode == ref_mode::Recipes) {
        Preselect(database, state, FieldRole::Dish, state.request.masterRowId);
    }
    if (isNew && mode == ref_mode::PlanMenus) {
        // The menu type goes before the day: choosing it can refill the day list with that type's
        // days, and the day from masterRowId must be sought in the refilled list.
        Preselect(database, state, FieldRole::MenuType, state.request.ownerId);
        Preselect(database, state, FieldRole::PlanDay, state.request.masterRowId);
    }
    if (isNew && mode == ref_mode::Replacements) {
        Preselect(database, state, FieldRole::Product, state.request.ownerId);
        Preselect(database, state, FieldRole::Substitute, state.request.masterRowId);
    }
    CardField* variant = state.fieldOf(FieldRole::VariantLine);
    CardField* comment = state.fieldOf(FieldRole::CommentLine);
    CardField* mainLine = state.fieldOf(FieldRole::MainLine);
    if (mode == ref_mode::Recipes && variant != nullptr && comment != nullptr &&
        mainLine != nullptr) {
        // Comes after the dish was preselected, since that choice can run RecipeLineMainProduct,
        // which also changes the main line. The row is open under the same rule as there: for a
        // comment or a variant. Without a selected main line, loadedMainItemId keeps its earlier
        // value.
        state.isVariantLine = variant->checked;
        if (const auto main = mainLine->selectedId()) {
            state.loadedMainItemId = *main;
        }
        mainLine->enabled = comment->checked || state.isVariantLine;
    }
    SetTitle(database, state);
}
