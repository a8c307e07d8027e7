#include "recordcard/card_numbers.h"

#include <cmath>

#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/rule_rounding.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_sql.h"

namespace {

QString N(std::int32_t value) {
    return QString::number(value);
}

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

QString& TextOf(RecordCardState& state, int i) {
    return state.fields[static_cast<std::size_t>(i)].text;
}

bool HasText(const RecordCardState& state, int i) {
    return state.has(i) &&
           (state.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::Text);
}

// The product's VAT percentage, or the institution's when the product has none.
double VatPercent(jet::Database& database, const RecordCardState& state) {
    const std::int32_t product = state.fields[0].selectedId().value_or(0);
    const jet::Value own = LookupValue(
        database,
        QStringLiteral("select * from products where id=") + N(product) + QStringLiteral(";"),
        QStringLiteral("P_NDS"));
    // A percentage below 1 counts as none.
    if (std::trunc(own.toDouble()) != 0) {
        return own.toDouble();
    }
    return StoredVatPercent(database);
}

void VatFromSum(jet::Database& database, RecordCardState& state) {
    if (!HasText(state, 5) || state.mode == ref_mode::Orders) {
        return;
    }
    if (!VatOn(database)) {
        TextOf(state, 5) = TextOf(state, 4);
        return;
    }
    const double sum = CardNumber(TextOf(state, 4));
    TextOf(state, 5) = CardNumberText(
        jet::RoundHalfEven(sum * VatPercent(database, state) / 100 + sum, RoundingDigits));
}

// Rounding digits of a cell row: its rule less one; without a rule the precision setting.
int RowDigits(const jet::Recordset& row) {
    const int rule = row.value(QStringLiteral("rule_okr")).toInt();
    return rule <= 0 ? RoundingDigits : rule - 1;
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
    field.text = CardNumberText(value);
    field.tag = field.text;
}

}  // namespace

void SumAndVatFromPrice(jet::Database& database, RecordCardState& state) {
    if (!HasText(state, 4) || !state.has(3) || !state.has(2)) {
        return;
    }
    const double quantity = CardNumber(TextOf(state, 2));
    const double price = CardNumber(TextOf(state, 3));
    if (price == 0) {
        if (HasText(state, 5) && state.mode != ref_mode::Orders) {
            TextOf(state, 5) = QStringLiteral("0");
        }
        return;
    }
    TextOf(state, 4) = CardNumberText(jet::RoundHalfEven(quantity * price, RoundingDigits));
    VatFromSum(database, state);
}

void PriceAndVatFromSum(jet::Database& database, RecordCardState& state) {
    if (!HasText(state, 4) || !state.has(3) || !state.has(2)) {
        return;
    }
    const double quantity = CardNumber(TextOf(state, 2));
    VatFromSum(database, state);
    if (quantity != 0) {
        TextOf(state, 3) = CardNumberText(
            jet::RoundHalfEven(CardNumber(TextOf(state, 4)) / quantity, RoundingDigits));
    }
}

void RecalcRequirementQuantity(jet::Database& database, RecordCardState& state, int i) {
    if (i != 1 && i != 2 && i != 4 && i != 5) {
        return;
    }
    CardField& source = state.fields[static_cast<std::size_t>(i)];
    CardField& target = state.fields[static_cast<std::size_t>(i == 1 || i == 4 ? i + 1 : i - 1)];
    const int targetIndex = i == 1 || i == 4 ? i + 1 : i - 1;
    const bool perEater = i == 1 || i == 4;
    const double value = CardNumber(source.text);
    if (source.text == source.tag) {
        return;
    }
    if (ReqEaterTypeId != 0) {
        if (value == 0) {
            return;
        }
        try {
            jet::Recordset rows = database.OpenRecordset(RequirementCellRowsSql());
            if (!rows.EOF_()) {
                RequirementEaterCount =
                    rows.value(QStringLiteral("kol")).toDouble() <= 0 ? 0 : RowEaters(rows, true);
                if (RequirementEaterCount > 0 && AskRecalc(state, targetIndex)) {
                    const double factor = rows.value(QStringLiteral("koef")).toDouble();
                    const double result = perEater ? value / factor * RequirementEaterCount
                                                   : value * factor / RequirementEaterCount;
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
    static const int kShareList[6] = {-1, 0, 1, -1, 2, 3};
    const std::vector<double>& shares = ReqEaterShares[static_cast<std::size_t>(kShareList[i])];
    // A total of 0 when the card opened has no shares: the partner stays.
    if (!shares.empty()) {
        try {
            jet::Recordset rows = database.OpenRecordset(RequirementCellRowsSql());
            if (AskRecalc(state, targetIndex)) {
                double total = 0;
                std::size_t k = 0;
                for (; !rows.EOF_(); rows.MoveNext(), ++k) {
                    RequirementEaterCount = RowEaters(rows, true);
                    const double factor = rows.value(QStringLiteral("koef")).toDouble();
                    if (RequirementEaterCount == 0 || k >= shares.size() ||
                        (perEater && factor == 0)) {
                        continue;
                    }
                    const double part = value * shares[k] / 100;
                    const double x = perEater ? part / factor * RequirementEaterCount
                                              : part * factor / RequirementEaterCount;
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
    if (!HasText(state, i)) {
        return LeaveResult::Accepted;
    }
    CardField& field = state.fields[static_cast<std::size_t>(i)];
    const int kind = field.row.numberKind;
    if (kind == 2 && LeadingValue(field.text) < 0) {
        ui::MsgBox(QStringLiteral("Вы ввели отрицательное значение!"), ui::Icon::Information);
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
            ui::MsgBox(QStringLiteral("Введите целое число. Здесь можно вводить только цифры!"),
                       ui::Icon::Warning);
            return LeaveResult::Refused;
        }
    }
    if (kind == 2 && !StrictNumber(field.text)) {
        ui::MsgBox(QStringLiteral("Введите целое или дробное число. Здесь можно вводить только "
                                  "цифры, а целая часть от дробной отделяется запятой!"),
                   ui::Icon::Warning);
        if ((state.mode == ref_mode::Stock || state.mode == ref_mode::Receipts ||
             state.mode == ref_mode::Orders) &&
            HasText(state, 4)) {
            TextOf(state, 4) = QStringLiteral("0");
        }
        return LeaveResult::Refused;
    }
    OnTextChanged(state, i);
    if (state.mode == ref_mode::VitaminJournal && (i == 3 || i == 4) && HasText(state, 5)) {
        TextOf(state, 5) = CardNumberText(
            jet::RoundHalfEven(CardNumber(TextOf(state, 4)) * CardNumber(TextOf(state, 3)), 3));
    }
    if (state.mode == ref_mode::RequirementQuantities && state.isModified) {
        RecalcRequirementQuantity(database, state, i);
    }
    if (state.mode == ref_mode::Stock || state.mode == ref_mode::Receipts ||
        state.mode == ref_mode::Orders) {
        if (i == 2 || i == 3) {
            SumAndVatFromPrice(database, state);
        } else if (i == 4) {
            PriceAndVatFromSum(database, state);
        }
    }
    return LeaveResult::Accepted;
}
