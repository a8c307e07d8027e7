#include "recordcard/card_loading.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "db/program_values.h"
#include "platform/settings/settings.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_sql.h"

namespace {

QString N(std::int32_t value) {
    return QString::number(value);
}

// The column of the loaded row, or none when no row is loaded or the table lacks the column.
std::optional<jet::Value> RecordValue(const RecordCardState& state, const QString& column) {
    if (!state.hasRecord || column.isEmpty() || state.recordRs.fieldIndex(column) < 0) {
        return std::nullopt;
    }
    try {
        return state.recordRs.value(column);
    } catch (const jet::Error&) {
        return std::nullopt;
    }
}

bool IsLoaded(const RecordCardState& state) {
    return state.recordId >= 1 && state.hasRecord;
}

std::optional<jet::Value> FirstValue(jet::Database& database, const QString& sql,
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

// The share of the day's needs a new type of menu covers.
QString DayNeedsShare(jet::Database& database) {
    const double share =
        LookupValue(database, QStringLiteral("select * from INF"), QStringLiteral("type_dou_proc"))
            .toDouble();
    if (share != 0) {
        return CardNumberText(share);
    }
    const auto sum = FirstValue(database,
                                QStringLiteral("select sum(iif(status=0,proz1,proz2)) as s from "
                                               "rasps_call"),
                                QStringLiteral("s"));
    const double s = sum ? CardNumber(sum->toString()) : 0;
    return s > 0 && s < 100 ? CardNumberText(s) : QStringLiteral("100");
}

void LoadVitaminValue(jet::Database& database, RecordCardState& state, CardField& field) {
    const bool norm = state.mode == ref_mode::PhysiologicalNorms;
    const QString sql =
        norm ? QStringLiteral("select kol as v from fnorms_vit where idf=? and id_vitamin=?;")
             : QStringLiteral(
                   "select quantity as v from vitamin_quantity where id_product=? and "
                   "id_vitamin=?;");
    try {
        jet::Recordset rs = database.OpenRecordset(
            sql, {jet::Value(state.recordId), jet::Value(field.row.vitaminId)});
        if (!rs.EOF_()) {
            const jet::Value value = rs.value(QStringLiteral("v"));
            field.text = value.isNull() ? QStringLiteral("0") : CardValueText(value);
            field.tag = field.text;
        } else {
            field.text = QStringLiteral("0");
        }
    } catch (const jet::Error&) {
        field.text = QStringLiteral("0");
    }
}

void LoadTextRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const FieldRow& row = field.row;
    const int mode = state.mode;
    field.readOnly = row.locked;
    if (mode == ref_mode::Vitamins && BaseVitaminEdit) {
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
        if (row.numberKind > 0) {
            field.text = QStringLiteral("0");
        }
        if (mode == ref_mode::MenuTypes && i == 4) {
            field.text = QStringLiteral("10");
        }
        if (mode == ref_mode::TechCards && row.role == FieldRole::CardComposition) {
            field.text = QStringLiteral("0");
        }
        if (mode == ref_mode::RequirementOutputs || mode == ref_mode::RequirementQuantities) {
            if (const auto value = RecordValue(state, row.column)) {
                field.text = CardValueText(*value);
                field.tag = field.text;
            }
        }
        if (mode == ref_mode::Recipes && i == 0) {
            field.text = QStringLiteral("100");
        }
        if (mode == ref_mode::PhysiologicalNorms && row.role == FieldRole::VitaminAmount) {
            field.text = QStringLiteral("0");
        }
        if (mode == ref_mode::MenuTypes &&
            row.caption == QStringLiteral("Сумма долей сут. потребности, %")) {
            field.text = DayNeedsShare(database);
        }
    } else if (state.hasRecord) {
        const auto value = RecordValue(state, row.column);
        if (mode == ref_mode::TechCards && row.role == FieldRole::CardComposition) {
            if (value) {
                field.text = value->isNull() ? QStringLiteral("0") : CardValueText(*value);
                field.tag = CardValueText(*value);
            }
        } else if (mode == ref_mode::MenuTypes && row.column.isEmpty()) {
            field.text = QStringLiteral("0");
            field.tag = field.text;
        } else if (mode == ref_mode::DayMenus && row.column == QStringLiteral("quantity")) {
            state.initialEatersQuantityTaken = false;
            ShowEatersQuantity(database, state);
        } else if (value) {
            field.text = CardValueText(*value);
            field.tag = field.text;
        }
        // Values that follow the loaded record.
        if ((mode == ref_mode::Expenses || mode == ref_mode::WriteOffs) && i == 1) {
            field.text = CardRowText;
            field.tag = field.text;
        }
        if ((mode == ref_mode::Expenses || mode == ref_mode::WriteOffs) && i == 4) {
            ShowLotStore(database, state);
        }
        if (mode == ref_mode::Recipes && i == 0) {
            const auto weight = RecordValue(state, QStringLiteral("vih_kol"));
            const bool plain = !weight || weight->isNull() || weight->toDouble() == 0;
            field.text = plain ? QStringLiteral("100") : CardValueText(*weight);
            field.tag = field.text;
        }
        const bool recipeWeight =
            row.role == FieldRole::GrossWeight || row.role == FieldRole::NetWeight;
        if (mode == ref_mode::Recipes && recipeWeight && state.has(0)) {
            const bool hundred = state.fields[0].text == QStringLiteral("100");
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
    if (i == RefNameFieldIndex[static_cast<std::size_t>(mode)]) {
        state.recordNameText = field.text;
    }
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
            field.text = CardNumberText(
                jet::RoundHalfEven(quantity->toDouble() * price->toDouble(), RoundingDigits));
        }
    }
    if (mode == ref_mode::OutputsCard) {
        field.text = QStringLiteral("0");
    }
}

// The filter of the types of eaters of a day-menu line: the menu types of the day menu, each
// read as a whole number.
QString DayMenuTypeFilter() {
    QStringList terms;
    for (const QString& item : DayMenuTypeList.split(QLatin1Char('/'))) {
        const QString idText = item.section(QLatin1Char('*'), 0, 0).trimmed();
        bool ok = false;
        const int id = idText.toInt(&ok);
        if (ok) {
            terms << QStringLiteral(" id_type_menu=") + N(id);
        }
    }
    if (terms.isEmpty()) {
        return {};
    }
    return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

void ChooseStoredValue(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const auto value = RecordValue(state, field.row.column);
    const std::int32_t stored =
        value ? (QStringLiteral("0") + value->toString()).toInt() : 0;  // Null counts as 0
    field.tag = QStringLiteral("-1");
    bool matched = stored > 0 || mode == ref_mode::Users || mode == ref_mode::SeasonLosses ||
                   (mode == ref_mode::PlanMenus && i == 0) ||
                   (mode == ref_mode::DayMenus && i == 0 && MenuTypeStatus == 1);
    if (mode == ref_mode::Norms && i == 1) {
        matched = !EditedNormGroupName.isEmpty();
    }
    if (matched) {
        for (std::size_t k = 0; k < field.items.size(); ++k) {
            const ChoiceListItem& item = field.items[k];
            bool fits = false;
            if (mode == ref_mode::PlanMenus && i == 0) {
                fits = item.id == state.request.ownerId;
            } else if (mode == ref_mode::Norms && i == 1) {
                fits = item.text == EditedNormGroupName;
            } else if (mode == ref_mode::DayMenus && i == 0 && MenuTypeStatus == 1) {
                fits = item.id == ListMealTypeId;
            } else if (mode == ref_mode::Expenses && i == 0) {
                fits = item.id == CardRowRefId;
            } else {
                fits = item.id == stored;
            }
            if (fits) {
                field.listIndex = static_cast<int>(k);
                field.text = item.text;
                field.tag = QString::number(k);
                // Choosing an item runs its click handler, which ignores the loading except for
                // the product-dependent steps.
                OnListEvent(database, state, i, ListEvent::Click);
                break;
            }
        }
        if (mode == ref_mode::Stock && i == 0) {
            state.lotProductId = stored;
            state.fields[0].tag = N(stored);
        }
    }
    if (mode == ref_mode::DayMenus && i == 2) {
        field.tag = QStringLiteral("-1");
        if (state.request.ownerId > 0) {
            SelectListById(field, state.request.ownerId);
        }
    }
    if (mode == ref_mode::DayMenus && i == 0 && MenuTypeStatus == 1) {
        field.tag = QStringLiteral("-1");
        if (!CardRowText.isEmpty()) {
            try {
                jet::Recordset rs = database.OpenRecordset(
                    QStringLiteral("select id from type_meal where tname=?;"),
                    {jet::Value(CardRowText)});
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

void LoadListRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const int kind = field.row.size;
    field.readOnly =
        field.row.locked || (CardFromTechEditor && ((mode == ref_mode::Recipes && i == 1) ||
                                                    (mode == ref_mode::Outputs && i == 0)));
    if (mode == ref_mode::Recipes && i == 8) {
        // The main product or dish lists the lines of the line's own card.
        const auto dish = state.has(1) ? state.fields[1].selectedId() : std::nullopt;
        ListCardId = dish.value_or(state.request.masterRowId);
    }
    if (mode == ref_mode::PlanMenus && i == 1) {
        FillListRow(field, kind, state.request.ownerId);
    } else if (mode == ref_mode::DayMenus && field.row.column == QStringLiteral("id_type_eating")) {
        FillListRow(field, kind, 0, true, DayMenuTypeFilter());
    } else {
        FillListRow(field, kind);
    }
    if (mode == ref_mode::Search && (i == 2 || i == 3) && !field.items.empty()) {
        field.listIndex = 0;
        field.text = field.items.front().text;
    }
    // Preparations after filling.
    if (mode == ref_mode::Replacements && i == 0) {
        FillListRow(field, kind, state.request.ownerId);
    }
    if (mode == ref_mode::TechCards && i == 1 && state.request.filterValue >= 0 &&
        state.request.filterValue < static_cast<int>(field.items.size())) {
        field.listIndex = state.request.filterValue;
        field.text = field.items[static_cast<std::size_t>(state.request.filterValue)].text;
    }
    if (mode == ref_mode::TechCards && i == 6 && !field.items.empty()) {
        field.listIndex = 0;
        field.text = field.items.front().text;
    }
    if (mode == ref_mode::PlanCosts || (mode == ref_mode::DishVolumes && i == 0)) {
        SelectListById(field, state.request.filterValue);
    }
    if (mode == ref_mode::Recipes && i == 8) {
        NumberDuplicateNames(field.items);
    }
    if (IsLoaded(state)) {
        ChooseStoredValue(database, state, i);
    }
    // The dish category handed to the next row's dish list.
    if (mode == ref_mode::PlanMenus && i == 2) {
        if (field.listIndex < 0 && !field.items.empty()) {
            field.listIndex = 0;
            field.text = field.items.front().text;
        }
        ListMealTypeId = field.selectedId().value_or(ListMealTypeId);
    } else if (mode == ref_mode::DayMenus && i == 0) {
        ListMealTypeId = field.selectedId().value_or(ListMealTypeId);
    } else {
        ListMealTypeId = -1;
    }
    // Choices taken from the opening window.
    if (mode == ref_mode::SeasonLosses && i == 0) {
        SelectListById(field, state.request.filterValue);
    } else if (mode == ref_mode::OutputsCard) {
        SelectListById(field, i == 0 ? OutputCategoryId : OutputEaterTypeId);
    } else if (mode == ref_mode::Outputs && i == 0) {
        SelectListById(field, state.request.filterId);
    }
    if (i == RefNameFieldIndex[static_cast<std::size_t>(mode)]) {
        state.recordNameText = field.text;
    }
}

// The most frequent time of the vitamin journal in `column`.
std::optional<QTime> FrequentJournalTime(jet::Database& database, const QString& column) {
    const auto value = FirstValue(database,
                                  QStringLiteral("select count(id) as cc,") + column +
                                      QStringLiteral(" from vitamin_report group by ") + column +
                                      QStringLiteral(" order by count(id) desc;"),
                                  column);
    if (!value) {
        return std::nullopt;
    }
    if (value->isNull()) {
        return QTime(0, 0);  // the largest group has no time
    }
    return value->toDateTime().time();
}

void LoadDateRow(jet::Database& database, RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const bool time = field.row.kind == ControlKind::Time;
    const bool loaded = IsLoaded(state);
    const auto value = RecordValue(state, field.row.column);
    if (!time) {
        if (!loaded) {
            field.dateTime = QDateTime(
                mode == ref_mode::Stock && NewLotDate.isValid() ? NewLotDate : state.today,
                QTime(0, 0));
        } else if (value && !value->isNull()) {
            field.dateTime = QDateTime(value->toDate(), QTime(0, 0));
            field.tag = field.dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
        } else {
            field.dateTime = QDateTime(state.today, QTime(0, 0));
            field.tag = state.today.toString(QStringLiteral("dd.MM.yyyy"));
        }
        return;
    }
    field.dateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    if (!loaded) {
        if (mode == ref_mode::VitaminJournal && (i == 6 || i == 7)) {
            const auto frequent = FrequentJournalTime(
                database, i == 6 ? QStringLiteral("time1") : QStringLiteral("time2"));
            field.dateTime.setTime(frequent.value_or(i == 6 ? QTime(8, 0) : QTime(8, 5)));
        } else {
            field.dateTime.setTime(QTime::currentTime());
        }
    } else if (value && !value->isNull()) {
        field.dateTime.setTime(value->toDateTime().time());
        field.tag = field.dateTime.time().toString(QStringLiteral("HH:mm:ss"));
    }
}

void LoadCheckRow(RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int mode = state.mode;
    const bool printCard =
        mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters;
    if (printCard && field.row.column.isEmpty()) {
        if (PrintChoicePreset != 0) {
            field.checked = PrintChoicePreset == i;
            field.tag = field.checked ? QStringLiteral("1") : QStringLiteral("0");
        }
    } else if (IsLoaded(state) || (printCard && state.hasRecord)) {
        const auto value = RecordValue(state, field.row.column);
        field.checked = value && value->toBool();
        field.tag = field.checked ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (mode == ref_mode::Search) {
        field.checked = true;
        field.tag = QStringLiteral("1");
    }
}

void LoadOptionRow(RecordCardState& state, int i) {
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    if (!IsLoaded(state)) {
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
    if (i == RefNameFieldIndex[static_cast<std::size_t>(state.mode)]) {
        state.recordNameText = field.text;
    }
}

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
            FillListRow(field, field.row.size);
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
            break;
    }
}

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

std::optional<std::int32_t> FrequentId(jet::Database& database, const QString& sql,
                                       const QString& field) {
    const auto value = FirstValue(database, sql, field);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return value->toInt();
}

// Chooses by id in list row `i` and runs the click handler, as a choice made by code does.
void Preselect(jet::Database& database, RecordCardState& state, int i, std::int32_t id) {
    if (state.has(i) && SelectListById(state.fields[static_cast<std::size_t>(i)], id)) {
        OnListEvent(database, state, i, ListEvent::Click);
    }
}

void NewProductDefaults(jet::Database& database, RecordCardState& state) {
    if (const auto period =
            FrequentId(database,
                       QStringLiteral("select count(id),time_period from products "
                                      "group by time_period order by count(id) desc;"),
                       QStringLiteral("time_period"))) {
        Preselect(database, state, 9, *period);
    }
    if (const auto unit =
            FrequentId(database,
                       QStringLiteral("select count(id),id_ed_izmer from products "
                                      "group by id_ed_izmer order by count(id) desc;"),
                       QStringLiteral("id_ed_izmer"))) {
        Preselect(database, state, 2, *unit);
    }
    Preselect(database, state, 0, state.request.ownerId);
    if (const auto rule =
            FrequentId(database,
                       QStringLiteral("select count(id),rule_okr from products  where "
                                      "not rule_okr is null group by rule_okr order "
                                      "by count(id) desc;"),
                       QStringLiteral("rule_okr"))) {
        Preselect(database, state, 10, *rule);
    }
}

void PrintCardChoices(jet::Database& database, RecordCardState& state) {
    if (PrintChoicePreset == 0) {
        const QString sql = QStringLiteral("select * from inf WHERE idlu=1;");
        const auto all = FirstValue(database, sql, QStringLiteral("allPrint"));
        if (all && !all->isNull()) {
            const int i = all->toInt();
            if (state.has(i) &&
                state.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::Check) {
                state.fields[static_cast<std::size_t>(i)].checked = true;
            }
        }
        if (state.mode == ref_mode::PrintParameters) {
            const auto out = FirstValue(database, sql, QStringLiteral("out"));
            if (out && !out->isNull()) {
                const int i = out->toInt() + 4;
                if (state.has(i) &&
                    state.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::Check) {
                    state.fields[static_cast<std::size_t>(i)].checked = true;
                }
            }
        }
    }
    state.isModified = true;
    PrintChoicePreset = 0;
}

QString WithoutStars(QString text) {
    return text.remove(QLatin1Char('*'));
}

void SetTitle(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const auto caption = [](int m) { return RefItemCaption[static_cast<std::size_t>(m)]; };
    switch (mode) {
        case ref_mode::Search:
            state.title = QStringLiteral("Найти: ") + SearchWindowCaption;
            return;
        case ref_mode::RequirementOutputs:
            state.title =
                WithoutStars(LookupValue(database,
                                         QStringLiteral("select * from card_recipes where id=") +
                                             N(ReqCardId) + QStringLiteral(";"),
                                         QStringLiteral("cname"))
                                 .toString());
            return;
        case ref_mode::RequirementQuantities:
            state.title =
                QStringLiteral("Продукт: ") +
                WithoutStars(LookupValue(database,
                                         QStringLiteral("select * from products where id=") +
                                             N(ReqProductId) + QStringLiteral(";"),
                                         QStringLiteral("pname"))
                                 .toString());
            return;
        case ref_mode::PrintParameters:
        case ref_mode::RequirementPrintParameters:
            state.title = WithoutStars(caption(39));
            return;
        case ref_mode::OutputsCard:
            state.title = QStringLiteral("Выход по категориям блюд");
            return;
        case ref_mode::Organization:
            state.title = WithoutStars(caption(34) + QStringLiteral(": ") + state.recordNameText);
            return;
        case ref_mode::VitaminJournal:
            state.title = caption(16) + QStringLiteral(": ") +
                          (state.has(2) ? WithoutStars(state.fields[2].text) : QString());
            return;
        default:
            state.title = WithoutStars(caption(mode) + QStringLiteral(": ") +
                                       (state.recordId == 0 || state.copy ? QStringLiteral("Новая")
                                                                          : state.recordNameText));
            return;
    }
}

void AfterTheRows(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const bool isNew = state.recordId == 0;
    ExactOrIntervalAtLoad(state);
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts) && isNew) {
        RecalcSellByDate(database, state);
    }
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts || mode == ref_mode::Orders) &&
        isNew) {
        for (int i = 2; i <= 4; ++i) {
            if (state.has(i)) {
                state.fields[static_cast<std::size_t>(i)].text = QStringLiteral("0");
            }
        }
    }
    if (mode == ref_mode::Search && state.has(0)) {
        state.fields[0].text.clear();
        state.okCaption = QStringLiteral("Найти далее");
    }
    if (mode == ref_mode::PlanMenus && isNew && state.has(2)) {
        CardField& group = state.fields[2];
        if (PlanMenuGroupId == -1) {
            if (!group.items.empty()) {
                group.listIndex = 0;
                group.text = group.items.front().text;
            }
        } else {
            const QString tag = group.tag;
            SelectListById(group, PlanMenuGroupId);
            group.tag = tag;
        }
    }
    // The dish category the card's dish lists keep.
    if (mode == ref_mode::PlanMenus && state.recordId != 0 && state.has(2)) {
        ListMealTypeId = state.fields[2].selectedId().value_or(ListMealTypeId);
    } else if (mode == ref_mode::DayMenus && MenuTypeStatus == 1 && state.has(0)) {
        ListMealTypeId = state.fields[0].selectedId().value_or(ListMealTypeId);
    } else {
        ListMealTypeId = -1;
    }
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        PrintCardChoices(database, state);
    }
    if (mode == ref_mode::Products && isNew) {
        NewProductDefaults(database, state);
    }
    if (mode == ref_mode::Norms) {
        if (isNew) {
            Preselect(database, state, 0, state.request.ownerId);
            if (state.has(1)) {
                SelectListByText(state.fields[1], CardGroupName);
            }
        } else if (state.has(1)) {
            state.loadedGroupIndex = state.fields[1].listIndex;
        }
        ShowGroupNorm(database, state);
    }
    if (mode == ref_mode::Outputs || mode == ref_mode::PlanDays) {
        Preselect(database, state, 0, state.request.ownerId);
    }
    if (mode == ref_mode::Stock && isNew) {
        Preselect(database, state, 0, state.request.masterRowId);
        // A new lot goes to the store of the calling window.
        if (state.request.ownerId > 0) {
            Preselect(database, state, 11, state.request.ownerId);
        }
    }
    if (isNew && mode == ref_mode::VitaminContents) {
        Preselect(database, state, 0, state.request.masterRowId);
    }
    if (isNew && mode == ref_mode::Recipes) {
        Preselect(database, state, 1, state.request.masterRowId);
    }
    if (isNew && (mode == ref_mode::Dishes || mode == ref_mode::PlanMenus ||
                  mode == ref_mode::Replacements)) {
        Preselect(database, state, 0, state.request.ownerId);
        Preselect(database, state, 1, state.request.masterRowId);
    }
    if (mode == ref_mode::Recipes && state.has(8)) {
        state.isVariantLine = state.fields[6].checked;
        if (const auto main = state.fields[8].selectedId()) {
            state.loadedMainItemId = *main;
        }
        state.fields[8].enabled = state.fields[7].checked || state.isVariantLine;
    }
    SetTitle(database, state);
}

}  // namespace

QString MissingRecordMessage(bool copy) {
    return QStringLiteral("Не найдена ") +
           (copy ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
           QStringLiteral(" запись. Обновите окно (F5), выделите другую строку.");
}

void PlaceFields(RecordCardState& state) {
    // The first column holds row slots 0 to 18; a row that does not fit there, and every row
    // after it, goes to the second column, whose rows scroll with the card.
    constexpr int kFirstColumnSlots = 19;
    int slot = 0;
    int column = 0;
    for (CardField& field : state.fields) {
        const int span = field.row.kind == ControlKind::LongText ? 2 : 1;
        if (column == 0 && slot + span > kFirstColumnSlots) {
            column = 1;
            slot = 0;
        }
        field.slot = slot;
        field.column = column;
        if (column == 0) {
            state.firstColumnDepth = slot + span - 1;
        }
        slot += span;
    }
    state.lastColumn = state.fields.empty() ? 0 : state.fields.back().column;
}

LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state) {
    return LoadRecordCard(database, state, RequestFromHandOvers());
}

LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state,
                           const RecordCardRequest& request) {
    state.parentRs.Close();
    LastSearchKind = SavedRefKind;
    state.request = request;
    state.mode = request.action == RecordCardAction::Search ? ref_mode::Search : request.mode;
    state.recordId = request.action == RecordCardAction::Add ? 0 : request.recordId;
    state.copy = request.copies();
    state.today = QDate::currentDate();
    const int mode = state.mode;
    if (mode == ref_mode::Expenses) {
        state.rowDocumentDate = StoreDocumentDate;
    } else if (mode == ref_mode::WriteOffs) {
        state.rowDocumentDate = WriteOffDocumentDate;
    }
    state.isLoading = true;
    DialogConfirmed = 0;
    state.isModified = state.copy;
    if (state.recordId == 0) {
        state.recipeLineIsComment = false;
    }
    state.recordSql = BuildRecordSql(
        mode == ref_mode::RequirementPrintParameters ? ref_mode::PrintParameters : mode,
        state.recordId);

    const bool cellTotals =
        (mode == ref_mode::RequirementOutputs || mode == ref_mode::RequirementQuantities) &&
        state.recordId == 0;
    const bool opensRecord =
        mode != ref_mode::Search && mode != ref_mode::OutputsCard && state.recordId >= 1;
    // The print-parameter cards always show the settings row, whose two stored switches they
    // edit.
    const bool printCard =
        mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters;
    if (cellTotals || opensRecord || printCard) {
        try {
            state.recordRs = database.OpenRecordset(state.recordSql);
            state.hasRecord = !state.recordRs.EOF_();
        } catch (const jet::Error&) {
            state.hasRecord = false;
        }
        if (opensRecord && !state.hasRecord) {
            state.isLoading = false;
            return LoadOutcome::RecordMissing;
        }
    }

    LayoutContext context;
    context.recordId = state.recordId;
    context.copy = state.copy;
    context.menuTypeStatus = MenuTypeStatus;
    context.stockWindowLot = StockWindowLotFlag;
    context.reqProductId = ReqProductId;
    context.workingUser =
        settings::ReadSettingText(QStringLiteral("User"), QStringLiteral("Login"));
    const FieldLayout layout = BuildFieldLayout(database, mode, context);
    state.recipeLineIsCard = layout.recipeLineIsCard;
    state.recipeLineIsComment = layout.recipeLineIsComment;
    if (layout.dishCategoryId) {
        ListMealTypeId = *layout.dishCategoryId;
    }
    state.fields.clear();
    for (const FieldRow& row : layout.rows) {
        CardField field;
        field.row = row;
        state.fields.push_back(field);
    }

    if (state.recordId == 0 && (mode == ref_mode::Products || mode == ref_mode::Outputs)) {
        try {
            state.parentRs = database.OpenRecordset(
                mode == ref_mode::Products
                    ? QStringLiteral("SELECT product_group.* FROM product_group WHERE "
                                     "product_group.id=") +
                          N(state.request.filterId)
                    : QStringLiteral("SELECT card_recipes.* FROM card_recipes WHERE "
                                     "card_recipes.id=") +
                          N(state.request.filterId));
        } catch (const jet::Error& error) {
            // The save finds no parent row.
            LogSkippedError(error);
        }
    }

    for (int i = 0; i < state.fieldCount(); ++i) {
        LoadRow(database, state, i);
    }
    PlaceFields(state);
    AfterTheRows(database, state);
    state.isLoading = false;
    return LoadOutcome::Loaded;
}

std::optional<int> FirstFocusField(const RecordCardState& state) {
    const bool editing = state.recordId != 0 && !state.copy;
    switch (state.mode) {
        case ref_mode::Search:
            return 0;
        case ref_mode::PlanMenus:
            return 3;
        case ref_mode::Recipes:
            if (editing) {
                return state.recipeLineIsCard || state.recipeLineIsComment ? 5 : 4;
            }
            return 3;
        case ref_mode::VitaminContents:
            return editing ? 2 : 1;
        case ref_mode::Norms:
            if (!state.has(2) || state.fields[1].listIndex < 0) {
                return 1;
            }
            return state.fields[2].text.isEmpty() ? 2 : 3;
        case ref_mode::DayMenus:
            if (state.recordId != 0) {
                return 3;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void ComputeReqEaterShares(jet::Database& database, const RecordCardState& state) {
    static const char* const kColumns[4] = {"kol", "kolv", "kolN", "kolNv"};
    static const int kBoxes[4] = {1, 2, 4, 5};
    for (auto& shares : ReqEaterShares) {
        shares.clear();
    }
    std::array<double, 4> totals{};
    for (int q = 0; q < 4; ++q) {
        totals[static_cast<std::size_t>(q)] =
            state.has(kBoxes[q])
                ? CardNumber(state.fields[static_cast<std::size_t>(kBoxes[q])].text)
                : 0;
    }
    try {
        jet::Recordset rs = database.OpenRecordset(RequirementCellRowsSql());
        for (; !rs.EOF_(); rs.MoveNext()) {
            for (std::size_t q = 0; q < 4; ++q) {
                if (totals[q] != 0) {
                    ReqEaterShares[q].push_back(jet::RoundHalfEven(
                        rs.value(QString::fromLatin1(kColumns[q])).toDouble() * 100 / totals[q],
                        5));
                }
            }
        }
    } catch (const jet::Error&) {
        for (auto& shares : ReqEaterShares) {
            shares.clear();
        }
    }
}
