/*
 * Turns stored values into the text a card shows, reads typed text back as numbers, and fills and
 * sets list rows. The functions work on the state, field or items handed to them and keep nothing
 * of their own. A list row has to be filled before it is chosen from: filling drops the choice,
 * and choosing by id or by text then sets position and text together.
 */
#include "recordcard/card_values.h"

#include <limits>

#include "common/choice_lists.h"
#include "common/figure_bounds.h"
#include "common/figure_text.h"
#include "common/ref_mode.h"

void MarkModified(RecordCardState& state) {
    state.isModified = true;
    state.changedHere = true;
}

bool HasUnsavedChanges(const RecordCardState& state) {
    return state.isModified && state.mode != ref_mode::Search &&
           state.mode != ref_mode::PrintParameters &&
           state.mode != ref_mode::RequirementPrintParameters;
}

bool ShowsUnsavedMark(const RecordCardState& state) {
    return HasUnsavedChanges(state) && (!state.copy || state.changedHere);
}

QString CardValueText(const jet::Value& value) {
    switch (value.type()) {
        case jet::ValueType::Integer:
        case jet::ValueType::Double:
            return FigureText(value.toDouble());
        default:
            return value.toString();
    }
}

QString AmountShown(const std::optional<jet::Value>& stored) {
    return stored && !stored->isNull() ? CardValueText(*stored) : QStringLiteral("0");
}

// Compares texts, not numbers, so another spelling of the same number counts as a change, and so
// does a box cleared where "0" was shown.
bool AmountUntouched(const QString& shown, const std::optional<jet::Value>& stored) {
    return shown.trimmed() == AmountShown(stored);
}

double CardNumber(const QString& text) {
    QString t = text.trimmed();
    return jet::Val(t.replace(QLatin1Char(','), QLatin1Char('.')));
}

bool ParseCardAmount(const QString& text, double* amount) {
    // The leading 0 makes ",5" a number, and a sign no part of one.
    double number = 0;
    if (!jet::ParseNumber(QLatin1Char('0') + text.trimmed(), &number)) {
        return false;
    }
    // Zero is let through before the lower limit is tested; otherwise a blank box, read as "0",
    // would be refused as too small.
    if (number != 0 && (number < std::numeric_limits<float>::min() || number > kMaxFigure)) {
        return false;
    }
    *amount = number;
    return true;
}

void FillListRow(CardField& field, const ListQueryContext& lists, int kind, std::int32_t filterId,
                 bool useExtra, const QString& extraSql) {
    field.items = ChoiceListItems(kind, lists, filterId, useExtra, 0, extraSql);
    // The tag is left alone, so the value noted at loading outlives a refill.
    field.listIndex = -1;
    field.text.clear();
}

bool SelectListById(CardField& field, std::int32_t id, bool setTag) {
    for (std::size_t k = 0; k < field.items.size(); ++k) {
        if (field.items[k].id == id) {
            field.listIndex = static_cast<int>(k);
            field.text = field.items[k].text;
            if (setTag) {
                field.tag = QString::number(k);
            }
            return true;
        }
    }
    return false;
}

// Without a match the earlier choice, text and tag all stay, so the caller must act on false.
bool SelectListByText(CardField& field, const QString& text) {
    bool found = false;
    for (std::size_t k = 0; k < field.items.size(); ++k) {
        if (field.items[k].text == text) {
            field.listIndex = static_cast<int>(k);
            field.text = text;
            field.tag = QString::number(k);
            found = true;
        }
    }
    return found;
}

// The texts A, A, B, A become A [1], A [2], B, A [3]. The first item is renamed only once a second
// one turns up, so single names stay bare, and renamed items are skipped later because they now
// hold a bracket.
void NumberDuplicateNames(std::vector<ChoiceListItem>& items) {
    const std::size_t count = items.size();
    for (std::size_t a = 0; a < count; ++a) {
        const QString name = items[a].text;
        if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))) {
            continue;
        }
        int n = 1;
        for (std::size_t b = a + 1; b < count; ++b) {
            if (items[b].text == name) {
                ++n;
                items[b].text = name + QStringLiteral(" [") + QString::number(n) + QLatin1Char(']');
                if (n == 2) {
                    items[a].text = name + QStringLiteral(" [1]");
                }
            }
        }
    }
}
