#include "recordcard/record_checks_common.h"

#include "common/message_box.h"
#include "common/required_field_messages.h"
#include "platform/jet/functions_format.h"
#include "recordcard/card_editing.h"

namespace record_checks {

CheckResult Refuse(const QString& text, int focusField) {
    ui::MsgBox(text, ui::Icon::Warning, ui::Buttons::Ok);
    return CheckResult::Stop(focusField);
}

std::optional<std::int32_t> IdOf(const RecordCardState& state, int i) {
    if (!state.has(i)) {
        return std::nullopt;
    }
    return state.fields[static_cast<std::size_t>(i)].selectedId();
}

CheckResult RefuseUnchosen(const RecordCardState& state, int i) {
    const QString caption =
        state.has(i) ? state.fields[static_cast<std::size_t>(i)].row.caption : QString();
    return Refuse(UnchosenListMessage(caption), state.has(i) ? i : -1);
}

QString TextOf(const RecordCardState& state, int i) {
    return state.has(i) ? state.fields[static_cast<std::size_t>(i)].text : QString();
}

double NumberOf(const RecordCardState& state, int i) {
    return CardNumber(TextOf(state, i));
}

int RowOf(const RecordCardState& state, const QString& caption) {
    return state.fieldByCaption(caption).value_or(-1);
}

std::int32_t OwnRowId(const RecordCardState& state) {
    return state.copy ? 0 : state.recordId;
}

bool IsInsertedRow(const RecordCardState& state) {
    return state.recordId == 0 || state.copy;
}

QString LongDateText(const QDate& date) {
    return jet::FormatValue(jet::Value::Date(date), QStringLiteral("dd MMMM yyyy"));
}

}  // namespace record_checks
