#include "recordcard/card_numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/rule_rounding.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_sql.h"

namespace {

// The number the text begins with, "." as the decimal point.
double LeadingValue(const QString& text) {
    return jet::Val(text);
}

// The whole text as a number with "," as the decimal point.
std::optional<double> StrictNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('.'))) {
        return std::nullopt;
    }
    double number = 0;
    if (!jet::ParseNumber(trimmed, &number)) {
        return std::nullopt;
    }
    return number;
}

// The text of the text row of `role`; none when the layout has no such text row.
QString* TextRow(RecordCardState& state, FieldRole role) {
    CardField* field = state.fieldOf(role);
    return field != nullptr && field->row.kind == ControlKind::Text ? &field->text : nullptr;
}

// The product's VAT percentage, or the institution's when the product has none.
double VatPercent(jet::Database& database, RecordCardState& state) {
    const CardField* row = state.fieldOf(FieldRole::Product);
    const std::int32_t product = row != nullptr ? row->selectedId().value_or(0) : 0;
    const jet::Value own = LookupValue(database,
                                       QStringLiteral("select * from products where id=") +
                                           QString::number(product) + QStringLiteral(";"),
                                       QStringLiteral("P_NDS"));
    // A percentage below 1 counts as none.
    if (std::trunc(own.toDouble()) != 0) {
        return own.toDouble();
    }
    return StoredVatPercent(database);
}

void VatFromSum(jet::Database& database, RecordCardState& state) {
    QString* withVat = TextRow(state, FieldRole::SumWithVat);
    const QString* sumText = TextRow(state, FieldRole::LineSum);
    if (withVat == nullptr || sumText == nullptr || state.mode == ref_mode::Orders) {
        return;
    }
    const double sum = CardNumber(*sumText);
    *withVat =
        VatOn(database) ? MoneyText(sum * VatPercent(database, state) / 100 + sum) : MoneyText(sum);
}

// Rounding digits of a cell row: its rule less one; without a rule the precision setting.
int RowDigits(const jet::Recordset& row) {
    const int rule = row.value(QStringLiteral("rule_okr")).toInt();
    return rule <= 0 ? StoredRoundingDigits() : rule - 1;
}

// Eaters of a cell row from its per-eater and total quantities.
std::int32_t RowEaters(const jet::Recordset& row, bool brutto) {
    const double perEater =
        row.value(brutto ? QStringLiteral("kol") : QStringLiteral("kolN")).toDouble();
    if (perEater == 0) {
        return 0;
    }
    const double total =
        row.value(brutto ? QStringLiteral("kolv") : QStringLiteral("kolNv")).toDouble();
    return static_cast<std::int32_t>(
        jet::RoundHalfEven(row.value(QStringLiteral("koef")).toDouble() * total / perEater, 0));
}

bool AskRecalc(const RecordCardState& state, int target) {
    return ui::MsgBox(QStringLiteral("Пересчитать данные поля \"") +
                          state.fields[static_cast<std::size_t>(target)].label +
                          QStringLiteral("\"?"),
                      ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

void SetNumber(CardField& field, double value) {
    field.text = FigureText(value);
    field.tag = field.text;
}

}  // namespace

void SumAndVatFromPrice(jet::Database& database, RecordCardState& state) {
    QString* sum = TextRow(state, FieldRole::LineSum);
    const CardField* price = state.fieldOf(FieldRole::Price);
    const CardField* quantity = state.fieldOf(FieldRole::Quantity);
    if (sum == nullptr || price == nullptr || quantity == nullptr) {
        return;
    }
    if (CardNumber(price->text) == 0) {
        QString* withVat = TextRow(state, FieldRole::SumWithVat);
        if (withVat != nullptr && state.mode != ref_mode::Orders) {
            *withVat = MoneyText(0);
        }
        return;
    }
    *sum = MoneyText(CardNumber(quantity->text) * CardNumber(price->text));
    VatFromSum(database, state);
}

void PriceAndVatFromSum(jet::Database& database, RecordCardState& state) {
    QString* sum = TextRow(state, FieldRole::LineSum);
    CardField* price = state.fieldOf(FieldRole::Price);
    const CardField* quantityRow = state.fieldOf(FieldRole::Quantity);
    if (sum == nullptr || price == nullptr || quantityRow == nullptr) {
        return;
    }
    // A typed sum is money: it shows, and counts, in kopecks.
    *sum = MoneyText(CardNumber(*sum));
    const double quantity = CardNumber(quantityRow->text);
    VatFromSum(database, state);
    if (quantity != 0) {
        price->text =
            FigureText(jet::RoundHalfEven(CardNumber(*sum) / quantity, StoredRoundingDigits()));
    }
}

// A menu-requirement cell's amounts in pairs: an amount per eater recomputes the total and
// back; `shares` is the amount's entry in the eater shares of the opened cell.
struct RequirementAmount {
    FieldRole role;
    FieldRole partner;
    bool perEater;
    std::size_t shares;
};

constexpr RequirementAmount kRequirementAmounts[] = {
    {FieldRole::GrossPerEater, FieldRole::GrossTotal, true, 0},
    {FieldRole::GrossTotal, FieldRole::GrossPerEater, false, 1},
    {FieldRole::NetPerEater, FieldRole::NetTotal, true, 2},
    {FieldRole::NetTotal, FieldRole::NetPerEater, false, 3},
};

void RecalcRequirementQuantity(jet::Database& database, RecordCardState& state, int i) {
    if (!state.has(i)) {
        return;
    }
    const FieldRole role = state.fields[static_cast<std::size_t>(i)].row.role;
    const auto amount = std::find_if(std::begin(kRequirementAmounts), std::end(kRequirementAmounts),
                                     [role](const RequirementAmount& a) { return a.role == role; });
    const int targetIndex =
        amount == std::end(kRequirementAmounts) ? -1 : state.fieldWith(amount->partner);
    if (targetIndex < 0) {
        return;
    }
    CardField& source = state.fields[static_cast<std::size_t>(i)];
    CardField& target = state.fields[static_cast<std::size_t>(targetIndex)];
    const bool perEater = amount->perEater;
    const double value = CardNumber(source.text);
    if (source.text == source.tag) {
        return;
    }
    if (state.request.context.requirementCell.eaterTypeId != 0) {
        if (value == 0) {
            return;
        }
        try {
            jet::Recordset rows = database.OpenRecordset(
                RequirementCellRowsSql(state.request.context.requirementCell));
            if (!rows.EOF_()) {
                const std::int32_t eaters =
                    rows.value(QStringLiteral("kol")).toDouble() <= 0 ? 0 : RowEaters(rows, true);
                if (eaters > 0 && AskRecalc(state, targetIndex)) {
                    const double factor = rows.value(QStringLiteral("koef")).toDouble();
                    const double result =
                        perEater ? value / factor * eaters : value * factor / eaters;
                    SetNumber(target, RoundByRule(result, RowDigits(rows)));
                }
            }
        } catch (const jet::Error& error) {
            // The partner stays.
            LogSkippedError(error);
        }
        source.tag = source.text;
        return;
    }
    const std::vector<double>& shares = state.eaterShares[amount->shares];
    // A total of 0 when the card opened has no shares: the partner stays.
    if (!shares.empty()) {
        try {
            jet::Recordset rows = database.OpenRecordset(
                RequirementCellRowsSql(state.request.context.requirementCell));
            if (AskRecalc(state, targetIndex)) {
                double total = 0;
                std::size_t k = 0;
                for (; !rows.EOF_(); rows.MoveNext(), ++k) {
                    const std::int32_t eaters = RowEaters(rows, true);
                    const double factor = rows.value(QStringLiteral("koef")).toDouble();
                    if (eaters == 0 || k >= shares.size() || (perEater && factor == 0)) {
                        continue;
                    }
                    const double part = value * shares[k] / 100;
                    const double x = perEater ? part / factor * eaters : part * factor / eaters;
                    total += RoundByRule(x, RowDigits(rows));
                }
                SetNumber(target, total);
            }
        } catch (const jet::Error& error) {
            // The partner stays.
            LogSkippedError(error);
        }
    }
    source.tag = source.text;
}

LeaveResult OnTextLeft(jet::Database& database, RecordCardState& state, int i) {
    if (!state.has(i) || state.fields[static_cast<std::size_t>(i)].row.kind != ControlKind::Text) {
        return LeaveResult::Accepted;
    }
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int kind = field.row.numberKind;
    if (kind == 1 || kind == 2) {
        // A number past the range of a double is the engine's overflow, refused by the field's
        // name before any reckoning reads it.
        try {
            static_cast<void>(CardNumber(field.text));
            static_cast<void>(LeadingValue(field.text));
        } catch (const jet::Error&) {
            ui::MsgBox(WrongValueMessage(field.text.trimmed(), field.row.caption),
                       ui::Icon::Warning);
            return LeaveResult::Refused;
        }
    }
    if (kind == 2 && LeadingValue(field.text) < 0) {
        ui::MsgBox(
            LeftFieldMessage(field.row.caption, QStringLiteral("Вы ввели отрицательное значение!")),
            ui::Icon::Information);
    }
    if (kind == 2) {
        field.text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if ((kind == 1 || kind == 2) && field.text.trimmed().isEmpty() && field.row.required == 0) {
        field.text = QStringLiteral("0");
    }
    if (kind == 1 && CardNumber(field.text) == 0) {
        const auto strict = StrictNumber(field.text);
        if (!strict || *strict != 0) {
            ui::MsgBox(
                LeftFieldMessage(
                    field.row.caption,
                    QStringLiteral("Введите целое число. Здесь можно вводить только цифры!")),
                ui::Icon::Warning);
            return LeaveResult::Refused;
        }
    }
    if (kind == 2 && !StrictNumber(field.text)) {
        ui::MsgBox(LeftFieldMessage(field.row.caption,
                                    QStringLiteral("Введите целое или дробное число. Здесь можно "
                                                   "вводить только цифры, а целая часть от "
                                                   "дробной отделяется запятой!")),
                   ui::Icon::Warning);
        QString* sum = TextRow(state, FieldRole::LineSum);
        if ((state.mode == ref_mode::Stock || state.mode == ref_mode::Receipts ||
             state.mode == ref_mode::Orders) &&
            sum != nullptr) {
            *sum = MoneyText(0);
        }
        return LeaveResult::Refused;
    }
    OnTextChanged(state, i);
    const FieldRole role = field.row.role;
    if (state.mode == ref_mode::VitaminJournal &&
        (role == FieldRole::EatersQuantity || role == FieldRole::VitaminPerEater)) {
        QString* total = TextRow(state, FieldRole::VitaminTotal);
        const QString* eaters = TextRow(state, FieldRole::EatersQuantity);
        const QString* perEater = TextRow(state, FieldRole::VitaminPerEater);
        if (total != nullptr && eaters != nullptr && perEater != nullptr) {
            *total = FigureText(jet::RoundHalfEven(CardNumber(*perEater) * CardNumber(*eaters), 3));
        }
    }
    if (state.mode == ref_mode::RequirementQuantities && state.isModified) {
        RecalcRequirementQuantity(database, state, i);
    }
    if (state.mode == ref_mode::Stock || state.mode == ref_mode::Receipts ||
        state.mode == ref_mode::Orders) {
        if (role == FieldRole::Quantity || role == FieldRole::Price) {
            SumAndVatFromPrice(database, state);
        } else if (role == FieldRole::LineSum) {
            PriceAndVatFromSum(database, state);
        }
    }
    return LeaveResult::Accepted;
}
