/*
 * Fills the rows of a record card with their starting contents: the values of a loaded record, or
 * the defaults of a new one. LoadRow picks a loader by the kind of control, and the loader writes
 * into state.fields[i]; for a stored value it also sets the tag, which holds the loaded text or,
 * for a list, the position of the chosen item. Rows depend on each other through the state: the
 * dish category, the card whose lines are listed, the vitamin amounts and the dish weight already
 * shown. A row that feeds another must therefore be loaded before it. Queries opened here log a
 * jet error and go on without the value.
 */
#include "recordcard/card_load_steps.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_checks.h"

namespace {

// The share of the day's needs a new type of menu covers.
QString DayNeedsShare(jet::Database& database) {
    // A stored share other than 0 wins; the sum over rasps_call is only the fallback.
    const double share = StoredDayNeedsShare(database);
    if (share != 0) {
        return FigureText(share);
    }
    // Each row of rasps_call adds one of its two percentages: proz1 when its status is 0,
    // otherwise proz2.
    const auto sum = FirstRowValue(database,
                                   QStringLiteral("select sum(iif(status=0,proz1,proz2)) as s from "
                                                  "rasps_call"),
                                   QStringLiteral("s"));
    const double s = sum ? CardNumber(sum->toString()) : 0;
    // A sum of 85 is proposed as 85. A sum of 0 or less, of 100 or more, or one that could not be
    // read gives 100.
    return s > 0 && s < 100 ? FigureText(s) : QStringLiteral("100");
}

// A stored id: a whole number (a row whose id is empty or broken belongs to no vitamin).
std::optional<std::int32_t> StoredId(const jet::Value& value) {
    if (!value.isNumeric()) {
        return std::nullopt;
    }
    const double id = value.number();
    // 12.0 passes as 12, while 12.5 is refused. NaN is refused too, because it never equals its
    // own truncation. The range test must come before the cast, since converting a double that
    // does not fit the integer is undefined.
    if (id != std::trunc(id) || std::fabs(id) > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(id);
}

// Every vitamin row of the record in one query; where a vitamin has more than one row the
// first stored counts. None when they cannot be read.
std::optional<QHash<std::int32_t, jet::Value>> ReadVitaminAmounts(jet::Database& database,
                                                                  const RecordCardState& state) {
    const bool norm = state.mode == ref_mode::PhysiologicalNorms;
    // Both queries return the vitamin id first and the amount second, because the loop below reads
    // the columns by position. The order by decides which row counts as the first one of a
    // vitamin.
    const QString sql =
        norm ? QStringLiteral(
                   "select id_vitamin, kol as v from fnorms_vit where idf=? order by "
                   "idfv;")
             : QStringLiteral(
                   "select id_vitamin, quantity as v from vitamin_quantity where "
                   "id_product=? order by id;");
    QHash<std::int32_t, jet::Value> amounts;
    try {
        jet::Recordset rs = database.OpenRecordset(sql, {jet::Value(state.recordId)});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const std::optional<std::int32_t> vitamin = StoredId(rs.value(0));
            // A later row of the same vitamin must not replace the first, and QHash::insert would
            // do so without the contains test.
            if (vitamin && !amounts.contains(*vitamin)) {
                amounts.insert(*vitamin, rs.value(1));
            }
        }
    } catch (const jet::Error& error) {
        // An error halfway through drops the rows already read as well, so the card never shows a
        // partial set as if it were complete.
        LogSkippedError(error);
        return std::nullopt;
    }
    return amounts;
}

// Shows the amount of one vitamin row from a table that all vitamin rows of the card share. The
// first such row runs the query and keeps the result in the state; the following rows only look up
// their vitaminId.
void LoadVitaminValue(jet::Database& database, RecordCardState& state, CardField& field) {
    if (!state.vitaminAmounts && !state.vitaminsUnread) {
        state.vitaminAmounts = ReadVitaminAmounts(database, state);
        // Remembering the failure keeps each further vitamin row from running the failed query
        // again.
        state.vitaminsUnread = !state.vitaminAmounts;
    }
    if (state.vitaminsUnread) {
        // Unread amounts are not the same as absent ones: the row is emptied and disabled, so no
        // zero or blank can be taken for a stored amount.
        field.text.clear();
        field.enabled = false;
        return;
    }
    const auto found = state.vitaminAmounts->constFind(field.row.vitaminId);
    if (found == state.vitaminAmounts->constEnd()) {
        // A vitamin without a stored row is shown as AmountShown gives it for no value, and the
        // tag is left alone; only a stored amount is copied into the tag.
        field.text = AmountShown(std::nullopt);
        return;
    }
    field.text = AmountShown(*found);
    field.tag = field.text;
}

// Loads a one-line text or spinner row. An id below 1 takes the defaults, an id with an open
// record takes the stored values, and an id whose record is not open gets neither. Within each
// branch the later tests overwrite the earlier ones, so the general rule stands first and the
// exceptions after it.
void LoadTextRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const FieldRow& row = field.row;
    const int mode = state.mode;
    field.readOnly = row.locked;
    if (mode == ref_mode::Vitamins && state.request.context.baseVitamin) {
        field.enabled = false;
    }
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts) &&
        row.column.compare(QStringLiteral("sum_NDS"), Qt::CaseInsensitive) == 0) {
        field.enabled = false;
    }
    const bool isNew = state.recordId < 1;
    if (isNew) {
        if (mode == ref_mode::DayMenus) {
            state.initialEatersQuantityTaken = false;
        }
        // The general start of number rows; the tests below may replace it, as with the day count,
        // which ends at 10 rather than 0.
        if (row.numberKind > 0) {
            field.text = QStringLiteral("0");
        }
        if (row.role == FieldRole::DayCount) {
            field.text = QStringLiteral("10");
        }
        if (mode == ref_mode::TechCards && row.role == FieldRole::CardComposition) {
            field.text = QStringLiteral("0");
        }
        if (mode == ref_mode::RequirementOutputs || mode == ref_mode::RequirementQuantities) {
            // RecordValue asks only for an open row, not for a positive id, so a new record in
            // these two modes can still take values from the row that is open.
            if (const auto value = RecordValue(state, row.column)) {
                field.text = CardValueText(*value);
                field.tag = field.text;
            }
        }
        if (mode == ref_mode::Recipes && row.role == FieldRole::DishWeight) {
            field.text = QStringLiteral("100");
        }
        if (mode == ref_mode::PhysiologicalNorms && row.role == FieldRole::VitaminAmount) {
            field.text = QStringLiteral("0");
        }
        // The row is recognised by its caption, so a change of the caption in the layout must be
        // made here too, or the default is lost.
        if (mode == ref_mode::MenuTypes &&
            row.caption == QStringLiteral("Сумма долей сут. потребности, %")) {
            field.text = DayNeedsShare(database);
        }
    } else if (state.hasRecord) {
        // The value is none when the table lacks the column. The special cases must stay ahead of
        // the plain copy at the end of the chain, since just one branch runs.
        const auto value = RecordValue(state, row.column);
        if (mode == ref_mode::TechCards && row.role == FieldRole::CardComposition) {
            if (value) {
                // A Null composition is shown as 0, while the tag gets the text of the Null
                // itself.
                field.text = value->isNull() ? QStringLiteral("0") : CardValueText(*value);
                field.tag = CardValueText(*value);
            }
        } else if (mode == ref_mode::MenuTypes && row.column.isEmpty()) {
            field.text = QStringLiteral("0");
            field.tag = field.text;
        } else if (mode == ref_mode::DayMenus && row.column == QStringLiteral("quantity")) {
            state.initialEatersQuantityTaken = false;
            ShowEatersQuantity(database, state);
        } else if (row.role == FieldRole::SumWithVat && value && !value->isNull()) {
            field.text = MoneyText(value->toDouble());
            field.tag = field.text;
        } else if (value) {
            field.text = CardValueText(*value);
            field.tag = field.text;
        }
        // Values that follow the loaded record.
        if ((mode == ref_mode::Expenses || mode == ref_mode::WriteOffs) &&
            row.role == FieldRole::Unit) {
            // The text comes from the opening window and replaces whatever the record's own column
            // put there.
            field.text = state.request.context.rowText;
            field.tag = field.text;
        }
        if ((mode == ref_mode::Expenses || mode == ref_mode::WriteOffs) &&
            row.role == FieldRole::Store) {
            ShowLotStore(database, state);
        }
        if (mode == ref_mode::Recipes && row.role == FieldRole::DishWeight) {
            const auto weight = RecordValue(state, QStringLiteral("vih_kol"));
            // A missing, Null or zero weight counts as the plain weight of 100. The weight rows
            // below compare with exactly this text.
            const bool plain = !weight || weight->isNull() || weight->toDouble() == 0;
            field.text = plain ? QStringLiteral("100") : CardValueText(*weight);
            field.tag = field.text;
        }
        if (mode == ref_mode::Recipes && IsRecipeWeight(row)) {
            // Recipe weights are stored in two columns, the second with a 2 at the end of its
            // name. With a dish weight of 100 a column kol is read as kol; with 250 it is read as
            // kol2. The choice uses the text shown in the dish weight row, so that row must be
            // loaded before the weights.
            const bool hundred = state.textWith(FieldRole::DishWeight) == QStringLiteral("100");
            const QString column = row.column + (hundred ? QString() : QStringLiteral("2"));
            const auto weight = RecordValue(state, column);
            field.text =
                (!weight || weight->isNull()) ? QStringLiteral("0") : CardValueText(*weight);
            field.tag = field.text;
        }
        if ((mode == ref_mode::PhysiologicalNorms || mode == ref_mode::Products) &&
            row.role == FieldRole::VitaminAmount) {
            LoadVitaminValue(database, state, field);
        }
    }
    // The row that names the record differs by mode. Its text is taken here, before the two steps
    // below, so what they write does not reach recordNameText.
    if (i == ProgramTables().nameFieldIndex[static_cast<std::size_t>(mode)]) {
        state.recordNameText = field.text;
    }
    // The line sum is worked out from the record's quantity and price rather than from its own
    // column: 2.5 at a price of 40 gives 100. If the layout has no quantity or price row, or the
    // record is not loaded, the text set above stays.
    if (row.role == FieldRole::LineSum) {
        const std::vector<FieldRow> rows = state.layoutRows();
        const auto quantityRow = FieldWithRole(rows, FieldRole::Quantity);
        const auto priceRow = FieldWithRole(rows, FieldRole::Price);
        const auto quantity =
            quantityRow ? RecordValue(state, rows[static_cast<std::size_t>(*quantityRow)].column)
                        : std::nullopt;
        const auto price =
            priceRow ? RecordValue(state, rows[static_cast<std::size_t>(*priceRow)].column)
                     : std::nullopt;
        if (IsLoaded(state) && quantity && price) {
            field.text = MoneyText(quantity->toDouble() * price->toDouble());
        }
    }
    if (mode == ref_mode::OutputsCard) {
        // In this mode all text rows start at 0, whatever the steps above have put in them.
        field.text = QStringLiteral("0");
    }
}

// The filter of the types of eaters of a day-menu line: the menu types of the day menu, each
// read as a whole number.
QString DayMenuTypeFilter(const QString& dayMenuTypes) {
    QStringList terms;
    // Items are separated by a slash, and the part before the star is the id: 3*50/7*20 gives a
    // condition on id_type_menu 3 or 7. Items that do not start with a whole number are left out,
    // and only the parsed number goes into the SQL.
    for (const QString& item : dayMenuTypes.split(QLatin1Char('/'))) {
        const QString idText = item.section(QLatin1Char('*'), 0, 0).trimmed();
        bool ok = false;
        const int id = idText.toInt(&ok);
        if (ok) {
            terms << QStringLiteral(" id_type_menu=") + QString::number(id);
        }
    }
    // Without a usable id the filter is empty and the list stays unrestricted; empty brackets
    // after "and" would break the query.
    if (terms.isEmpty()) {
        return {};
    }
    return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// Selects the list item that belongs to the loaded record. It first decides whether there is
// anything to look for, then takes the first item that fits by the rule of the mode. The list must
// already be filled, and state.lists.mealTypeId must still hold the value left by the rows before.
void ChooseStoredValue(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const FieldRole role = field.row.role;
    // Rows whose choice comes from the opening window rather than from the record.
    const bool planMenuType = mode == ref_mode::PlanMenus && role == FieldRole::MenuType;
    const bool normGroup = mode == ref_mode::Norms && role == FieldRole::FreeText;
    const bool dayMenuCategory =
        mode == ref_mode::DayMenus && role == FieldRole::Meal && state.menuTypeStatus == 1;
    const auto value = RecordValue(state, field.row.column);
    // The leading zero makes empty text parse as 0 and leaves 17 as 017, still 17. A negative or
    // fractional number becomes unreadable, as in 0-5, and so also counts as 0.
    const std::int32_t stored =
        value ? (QStringLiteral("0") + value->toString()).toInt() : 0;  // Null counts as 0
    field.tag = QStringLiteral("-1");
    // An id of 0 normally means no choice, but for users and season losses it is searched like any
    // other id. The two flags at the end do not look at the stored id at all.
    bool matched = stored > 0 || mode == ref_mode::Users || mode == ref_mode::SeasonLosses ||
                   planMenuType || dayMenuCategory;
    if (normGroup) {
        // For the norm group the stored id has no say: the group is found by name, and an empty
        // name leaves the row without a choice.
        matched = !state.request.context.editedNormGroupName.isEmpty();
    }
    if (matched) {
        for (std::size_t k = 0; k < field.items.size(); ++k) {
            const ChoiceListItem& item = field.items[k];
            bool fits = false;
            if (planMenuType) {
                fits = item.id == state.request.ownerId;
            } else if (normGroup) {
                fits = item.text == state.request.context.editedNormGroupName;
            } else if (dayMenuCategory) {
                fits = item.id == state.lists.mealTypeId;
            } else if (mode == ref_mode::Expenses && role == FieldRole::Lot) {
                fits = item.id == state.request.context.rowRefId;
            } else {
                fits = item.id == stored;
            }
            if (fits) {
                // Index, text and tag are set before the click event, because the handler gets
                // only the state and the row number and must find the choice there.
                field.listIndex = static_cast<int>(k);
                field.text = item.text;
                field.tag = QString::number(k);
                // Choosing an item runs its click handler, which ignores the loading except for
                // the product-dependent steps.
                OnListEvent(database, state, i, ListEvent::Click);
                break;
            }
        }
        if (mode == ref_mode::Stock && role == FieldRole::Product) {
            // For a stock product the tag holds the product id instead of the position in the
            // list. It is set after the loop, which would otherwise overwrite it, and also when no
            // item matched.
            state.lotProductId = stored;
            field.tag = QString::number(stored);
        }
    }
    if (mode == ref_mode::DayMenus && role == FieldRole::EaterType) {
        field.tag = QStringLiteral("-1");
        // A positive owner id from the opening window is selected after the stored type of eater,
        // and so takes precedence over it.
        if (state.request.ownerId > 0) {
            SelectListById(field, state.request.ownerId);
        }
    }
    if (dayMenuCategory) {
        field.tag = QStringLiteral("-1");
        // The category named by the opening window is looked up last and, when found, replaces the
        // one chosen through mealTypeId.
        if (!state.request.context.rowText.isEmpty()) {
            try {
                jet::Recordset rs = database.OpenRecordset(
                    QStringLiteral("select id from type_meal where tname=?;"),
                    {jet::Value(state.request.context.rowText)});
                if (!rs.EOF_()) {
                    SelectListById(field, rs.value(QStringLiteral("id")).toInt());
                }
            } catch (const jet::Error& error) {
                // No such category: the choice above stays.
                LogSkippedError(error);
            }
        }
    }
}

// Loads a list row in a fixed order: prepare the shared list data, fill the items, set defaults,
// choose the stored value, pass the dish category on, then apply choices from the opening window.
// The later steps search the items or replace an earlier choice, so the order matters.
void LoadListRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const int kind = field.row.size;
    const FieldRole role = field.row.role;
    // A card opened from the technology card editor keeps that card as its dish.
    field.readOnly =
        field.row.locked ||
        (state.request.context.fromTechEditor &&
         (mode == ref_mode::Recipes || mode == ref_mode::Outputs) && role == FieldRole::Dish);
    if (mode == ref_mode::Recipes && role == FieldRole::MainLine) {
        // The main product or dish lists the lines of the line's own card.
        const CardField* dishRow = state.fieldOf(FieldRole::Dish);
        // The dish row must have been loaded already for its choice to count; without a chosen
        // dish the master row's id is used.
        const auto dish = dishRow ? dishRow->selectedId() : std::nullopt;
        state.lists.cardId = dish.value_or(state.request.masterRowId);
    }
    if (mode == ref_mode::PlanMenus && role == FieldRole::PlanDay) {
        FillListRow(field, state.lists, kind, state.request.ownerId);
    } else if (mode == ref_mode::DayMenus && field.row.column == QStringLiteral("id_type_eating")) {
        FillListRow(field, state.lists, kind, 0, true,
                    DayMenuTypeFilter(state.request.context.dayMenuTypes));
    } else {
        FillListRow(field, state.lists, kind);
    }
    if (mode == ref_mode::Search &&
        (role == FieldRole::SearchField || role == FieldRole::SearchDirection) &&
        !field.items.empty()) {
        field.listIndex = 0;
        field.text = field.items.front().text;
    }
    // Preparations after filling.
    if (mode == ref_mode::Replacements && role == FieldRole::Product) {
        FillListRow(field, state.lists, kind, state.request.ownerId);
    }
    // Here filterValue is a position in the list, so it is checked against the number of items.
    // For plan costs and dish volumes below, the same member is used as an item id.
    if (mode == ref_mode::TechCards && role == FieldRole::DishCategory &&
        state.request.filterValue >= 0 &&
        state.request.filterValue < static_cast<int>(field.items.size())) {
        field.listIndex = state.request.filterValue;
        field.text = field.items[static_cast<std::size_t>(state.request.filterValue)].text;
    }
    if (mode == ref_mode::TechCards && role == FieldRole::RecipeCollection &&
        !field.items.empty()) {
        field.listIndex = 0;
        field.text = field.items.front().text;
    }
    if (mode == ref_mode::PlanCosts ||
        (mode == ref_mode::DishVolumes && role == FieldRole::EaterType)) {
        SelectListById(field, state.request.filterValue);
    }
    // Numbering must come before the choice, because the chosen item's text is copied into the
    // field and would otherwise lack its number.
    if (mode == ref_mode::Recipes && role == FieldRole::MainLine) {
        NumberDuplicateNames(field.items);
    }
    if (IsLoaded(state)) {
        ChooseStoredValue(database, state, i);
    }
    // The dish category handed to the next row's dish list.
    if (mode == ref_mode::PlanMenus && role == FieldRole::Meal) {
        // A plan menu without a chosen meal falls back to the first one, so that the dish list
        // that follows has a category whenever there are meals at all.
        if (field.listIndex < 0 && !field.items.empty()) {
            field.listIndex = 0;
            field.text = field.items.front().text;
        }
        KeepChosenMealType(state, field);
    } else if (mode == ref_mode::DayMenus && role == FieldRole::Meal) {
        KeepChosenMealType(state, field);
    } else {
        // The reset runs after this row has filled its own items. A category set by a meal row
        // therefore serves the next list row and is gone after it; another list row placed between
        // the two would lose it.
        state.lists.mealTypeId = -1;
    }
    // Choices taken from the opening window.
    if (mode == ref_mode::SeasonLosses && role == FieldRole::Product) {
        SelectListById(field, state.request.filterValue);
    } else if (mode == ref_mode::OutputsCard) {
        SelectListById(field, role == FieldRole::DishCategory
                                  ? state.request.context.outputCategoryId
                                  : state.request.context.outputEaterTypeId);
    } else if (mode == ref_mode::Outputs && role == FieldRole::Dish) {
        SelectListById(field, state.request.filterId);
    }
    if (i == ProgramTables().nameFieldIndex[static_cast<std::size_t>(mode)]) {
        state.recordNameText = field.text;
    }
}

// The most frequent time of the vitamin journal in `column`.
std::optional<QTime> FrequentJournalTime(jet::Database& database, const QString& column) {
    // The column name is joined into the SQL as it is, so it must come from the card's layout.
    // Grouping by time and sorting by group size puts the most used time in the first row.
    const auto value = FirstRowValue(database,
                                     QStringLiteral("select count(id) as cc,") + column +
                                         QStringLiteral(" from vitamin_report group by ") + column +
                                         QStringLiteral(" order by count(id) desc;"),
                                     column);
    if (!value) {
        return std::nullopt;
    }
    // Midnight is returned rather than none, so the caller's default of 8:00 or 8:05 applies only
    // when the journal has no rows or cannot be read.
    if (value->isNull()) {
        return QTime(0, 0);  // the largest group has no time
    }
    return value->toDateTime().time();
}

// Loads a date or a time row into the same dateTime member: a date row keeps its time at midnight,
// a time row keeps a fixed date. The tag is written only for a loaded record; a proposed value
// leaves it untouched.
void LoadDateRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const bool time = field.row.kind == ControlKind::Time;
    const bool loaded = IsLoaded(state);
    const auto value = RecordValue(state, field.row.column);
    if (!time) {
        if (!loaded) {
            QDate proposed = state.today;
            if (mode == ref_mode::Stock && state.request.context.newLotDate.isValid()) {
                proposed = state.request.context.newLotDate;
            } else if (mode == ref_mode::Receipts &&
                       field.row.caption == QStringLiteral("Дата выработки")) {
                // A late delivery note: no lot of it was made after it came.
                const QDate delivery = DeliveryDate(database, state).date();
                // With today the 10th and a delivery on the 7th the 7th is proposed; a delivery on
                // the 12th, or an invalid delivery date, leaves the 10th.
                if (delivery.isValid() && delivery < proposed) {
                    proposed = delivery;
                }
            }
            field.dateTime = QDateTime(proposed, QTime(0, 0));
        } else if (value && !value->isNull()) {
            field.dateTime = QDateTime(value->toDate(), QTime(0, 0));
            field.tag = field.dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
        } else {
            // A loaded record without a date shows today, and the tag gets today as well, so the
            // two agree although nothing is stored.
            field.dateTime = QDateTime(state.today, QTime(0, 0));
            field.tag = state.today.toString(QStringLiteral("dd.MM.yyyy"));
        }
        return;
    }
    // Only the time part matters here; the date of a stored time is dropped. A loaded record
    // without a time stays at 00:00 with its tag untouched.
    field.dateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    if (!loaded) {
        const FieldRole role = field.row.role;
        if (role == FieldRole::EntryTime || role == FieldRole::IntakeTime) {
            // The journal's usual times, else 8:00 and 8:05.
            const bool entry = role == FieldRole::EntryTime;
            const auto frequent = FrequentJournalTime(database, field.row.column);
            field.dateTime.setTime(frequent.value_or(entry ? QTime(8, 0) : QTime(8, 5)));
        } else {
            field.dateTime.setTime(QTime::currentTime());
        }
    } else if (value && !value->isNull()) {
        field.dateTime.setTime(value->toDateTime().time());
        field.tag = field.dateTime.time().toString(QStringLiteral("HH:mm:ss"));
    }
}

// Loads a check box. On the two print cards the rows without a column are choices set by the
// opening window; other rows follow the record, and a column that cannot be read counts as
// unchecked.
void LoadCheckRow(RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const bool printCard =
        mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters;
    if (printCard && field.row.column.isEmpty()) {
        if (state.request.context.printChoicePreset != 0) {
            // The preset is a row number: 3 checks row 3 and clears the other rows of this kind.
            // As 0 means no preset, row 0 cannot be chosen this way.
            field.checked = state.request.context.printChoicePreset == i;
            field.tag = field.checked ? QStringLiteral("1") : QStringLiteral("0");
        }
    } else if (IsLoaded(state) || (printCard && state.hasRecord)) {
        const auto value = RecordValue(state, field.row.column);
        field.checked = value && value->toBool();
        field.tag = field.checked ? QStringLiteral("1") : QStringLiteral("0");
    }
    // In search mode the boxes all start checked, whatever was decided above.
    if (mode == ref_mode::Search) {
        field.checked = true;
        field.tag = QStringLiteral("1");
    }
}

void LoadOptionRow(RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    if (!IsLoaded(state)) {
        // A new card in these two modes starts with the option of this caption on and the others
        // off; in other modes the options keep the state they had.
        if (state.mode == ref_mode::DishVolumes || state.mode == ref_mode::EnergyDistribution) {
            field.checked = field.row.caption == QStringLiteral("Точно");
        }
        return;
    }
    const auto value = RecordValue(state, field.row.column);
    field.checked = value && value->toBool();
    field.tag = field.checked ? QStringLiteral("1") : QStringLiteral("0");
}

void LoadLongTextRow(RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    field.readOnly = field.row.locked;
    if (IsLoaded(state)) {
        if (const auto value = RecordValue(state, field.row.column)) {
            field.text = CardValueText(*value);
            field.tag = field.text;
        }
    }
    if (i == ProgramTables().nameFieldIndex[static_cast<std::size_t>(state.mode)]) {
        state.recordNameText = field.text;
    }
}

}  // namespace

// Without a chosen meal the previous category is kept, not cleared; clearing is left to
// LoadListRow.
void KeepChosenMealType(RecordCardState& state, const CardField& meal) {
    if (const std::optional<std::int32_t> id = meal.selectedId()) {
        state.lists.mealTypeId = *id;
    }
}

// The column of the loaded row, or none when no row is loaded or the table lacks the column.
std::optional<jet::Value> RecordValue(const RecordCardState& state, const QString& column) {
    // The column is looked up first, so a table without it is an ordinary case and not an error. A
    // Null in an existing column does come back as a value, which is why callers test isNull
    // separately.
    if (!state.hasRecord || column.isEmpty() || state.recordRs.fieldIndex(column) < 0) {
        return std::nullopt;
    }
    try {
        return state.recordRs.value(column);
    } catch (const jet::Error&) {
        return std::nullopt;
    }
}

// Stricter than hasRecord: a new record may have a row open to copy from and still does not count
// as loaded.
bool IsLoaded(const RecordCardState& state) {
    return state.recordId >= 1 && state.hasRecord;
}

// Returns none both for an empty result and for a failed query; a Null in the first row is
// returned as a value. The SQL takes no parameters, so the caller must pass it complete.
std::optional<jet::Value> FirstRowValue(jet::Database& database, const QString& sql,
                                        const QString& field) {
    try {
        jet::Recordset rs = database.OpenRecordset(sql);
        if (!rs.EOF_()) {
            return rs.value(field);
        }
    } catch (const jet::Error& error) {
        // No value: the row keeps its default.
        LogSkippedError(error);
    }
    return std::nullopt;
}

// Entry point for one row. The index must lie within state.fields, and the rows should be loaded
// in layout order, since later rows read what earlier ones left in the state.
void LoadRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    field.label = field.row.caption;
    switch (field.row.kind) {
        case ControlKind::Text:
        case ControlKind::Spinner:
            LoadTextRow(database, state, i);
            break;
        case ControlKind::List:
            LoadListRow(database, state, i);
            break;
        case ControlKind::TextList:
            field.readOnly = field.row.locked;
            // The items are only suggestions here: the stored text is shown as it is, even if no
            // item equals it, and no list position is set.
            FillListRow(field, state.lists, field.row.size);
            if (IsLoaded(state)) {
                if (const auto value = RecordValue(state, field.row.column)) {
                    field.text = CardValueText(*value);
                    field.tag = field.text;
                }
            }
            break;
        case ControlKind::Check:
            LoadCheckRow(state, i);
            break;
        case ControlKind::Date:
        case ControlKind::Time:
            LoadDateRow(database, state, i);
            break;
        case ControlKind::LongText:
            LoadLongTextRow(state, i);
            break;
        case ControlKind::Option:
            LoadOptionRow(state, i);
            break;
        case ControlKind::Password:
        case ControlKind::Heading:
            // Only the label is set for these kinds, so a stored password is not copied into the
            // card.
            break;
    }
}
