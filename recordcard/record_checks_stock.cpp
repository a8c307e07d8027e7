/*
 * Compares the quantity typed on an expense or write-off line with what its lot still holds on the
 * document's date. Both entry points build a chain of balance queries that leaves out the line
 * being saved, read the balance, and let the user decide on a shortage. An expense line also
 * subtracts the document's other lines and then checks that the type of eaters is on allowance. A
 * missing balance stops the save outright, while a shortage is a question.
 */
#include <optional>

#include "calc/lot_balance.h"
#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_checks_common.h"

using namespace record_checks;

namespace {

// The balance of `lot` on the chain's date, none when the lot does not count on that date or
// the balance cannot be computed (the error is logged).
std::optional<double> LotBalance(jet::Database& database, const LotBalanceQueries& chain) {
    try {
        // Build has to come first: the query named by balanceName belongs to this chain and is
        // read right after it.
        chain.Build(database);
        jet::Recordset balance =
            database.OpenRecordset(QStringLiteral("select ostatok from ") + chain.balanceName(),
                                   jet::RecordsetType::Snapshot);
        // No row is kept apart from a balance of 0: without a row the lot is reported missing,
        // with 0 the user is asked about a shortage.
        if (balance.EOF_()) {
            return std::nullopt;
        }
        return balance.value(QStringLiteral("ostatok")).toDouble();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return std::nullopt;
    }
}

// Shows its message itself and stops without a field, since the lot may be right and the date the
// reason.
CheckResult RefuseLotMissing(const QDate& date) {
    ui::MsgBox(QStringLiteral("На складе на ") + LongDateText(date) +
                   QStringLiteral("г. нет данного продукта!"),
               ui::Icon::Warning, ui::Buttons::Ok);
    return CheckResult::Stop();
}

// Asks when the typed quantity exceeds what is available (rounded to 3 decimals); No is the
// default and selects the quantity.
CheckResult AskShortage(const RecordCardState& state, double available) {
    // Rounding removes small residues of the arithmetic: a balance of 1.9996 becomes 2, so a typed
    // 2 passes. The typed quantity is not rounded, so 2.0001 still brings the question.
    const double rounded = jet::RoundHalfEven(available, 3);
    const int quantityRow = state.fieldWith(FieldRole::Quantity);
    if (NumberOf(state, quantityRow) <= rounded) {
        return CheckResult::Pass();
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("На складе не хватает продукта либо вы неправильно заполнили поле "
                       "Количество! Доступно: ") +
            FigureText(rounded) + QStringLiteral(" единиц продукта. Продолжить?"),
        ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second);
    if (answer == ui::Answer::Yes) {
        return CheckResult::Pass();
    }
    // The second argument asks for the quantity's text to be selected, so that the user can type
    // over it.
    return CheckResult::Stop(quantityRow, true);
}

// Fills in what expense and write-off lines have in common. The caller must set the id of the line
// to leave out before LotBalance, because Build runs there.
LotBalanceQueries LineChain(const QString& suffix, const RecordCardState& state, std::int32_t lot) {
    LotBalanceQueries chain;
    chain.suffix = suffix;
    chain.date = state.rowDocumentDate;
    chain.form = LotBalanceQueries::Form::StoreRestricted;
    chain.lotId = lot;
    return chain;
}

// What the other lines of the expense document take from `lot` while the document is not
// executed; an executed document's lines are in the balance already.
std::optional<double> OtherLinesOfDocument(jet::Database& database, const RecordCardState& state,
                                           std::int32_t lot) {
    try {
        const jet::Value status =
            LookupValue(database, QStringLiteral("select Status from expence_docum where id=?"),
                        {jet::Value(state.request.documentId)}, QStringLiteral("Status"));
        // An executed document gives 0, as subtracting its lines again would count them twice.
        if (status.toInt() == -1) {
            return 0.0;
        }
        jet::Recordset lines = database.OpenRecordset(
            QStringLiteral("select sum(quantity) as q from expense where id_expence_docum=? and "
                           "id_storage=? and id<>?"),
            std::vector<jet::Value>{jet::Value(state.request.documentId), jet::Value(lot),
                                    jet::Value(OwnRowId(state))},
            jet::RecordsetType::Snapshot);
        // A sum without grouping gives one row even when no line matches, so a document without
        // other lines appears as a Null q and not as EOF.
        return lines.EOF_() ? 0.0 : lines.value(QStringLiteral("q")).toDouble();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return std::nullopt;
    }
}

CheckResult CheckAllowance(jet::Database& database, const RecordCardState& state) {
    const int eaterTypeRow = state.fieldWith(FieldRole::EaterType);
    const std::optional<std::int32_t> type = IdOf(state, eaterTypeRow);
    if (!type) {
        return RefuseUnchosen(state, eaterTypeRow);
    }
    const jet::Value status =
        LookupValue(database, QStringLiteral("select status from type_eating where id=?"),
                    {jet::Value(*type)}, QStringLiteral("status"));
    // A status other than 0 passes without a question.
    if (status.toInt() != 0) {
        return CheckResult::Pass();
    }
    const ui::Answer answer =
        ui::MsgBox(QStringLiteral("Выбранный тип ") + Quoted(TextOf(state, eaterTypeRow)) +
                       QStringLiteral(" не стоит на довольствии! Продолжить?"),
                   ui::Icon::Warning, ui::Buttons::YesNo);
    // Goes on only after Yes; No stops the save without choosing a field.
    return answer == ui::Answer::Yes ? CheckResult::Pass() : CheckResult::Stop();
}

}  // namespace

CheckResult CheckExpenseLine(jet::Database& database, const RecordCardState& state) {
    if (state.mode != ref_mode::Expenses) {
        return CheckResult::Pass();
    }
    const int lotRow = state.fieldWith(FieldRole::Lot);
    const std::optional<std::int32_t> lot = IdOf(state, lotRow);
    if (!lot) {
        return RefuseUnchosen(state, lotRow);
    }
    LotBalanceQueries chain = LineChain(QStringLiteral("ok"), state, *lot);
    // The stored quantity of the line being changed must not reduce its own balance.
    // OtherLinesOfDocument leaves out the same row for the same reason.
    chain.excludedExpenseId = OwnRowId(state);
    const std::optional<double> balance = LotBalance(database, chain);
    const std::optional<double> others = OtherLinesOfDocument(database, state, *lot);
    // Both figures are needed; an error in either was logged where it arose and leaves nothing to
    // compare.
    if (!balance || !others) {
        return RefuseLotMissing(state.rowDocumentDate);
    }
    // With a balance of 10 and 4 taken by the other lines, 6 are available: a typed 6 passes and
    // 6.5 asks. If the others take more than the balance, the figure is negative and even 0 brings
    // the question.
    if (CheckResult shortage = AskShortage(state, *balance - *others); !shortage) {
        return shortage;
    }
    // Comes last, so the question about the allowance appears once the quantity is accepted.
    return CheckAllowance(database, state);
}

namespace record_checks {

CheckResult CheckWriteOffStock(jet::Database& database, const RecordCardState& state) {
    const int lotRow = state.fieldWith(FieldRole::Lot);
    const std::optional<std::int32_t> lot = IdOf(state, lotRow);
    if (!lot) {
        return RefuseUnchosen(state, lotRow);
    }
    LotBalanceQueries chain = LineChain(QStringLiteral("s"), state, *lot);
    // The write-off has its own exclusion field; the expense field of the chain stays at its
    // default here.
    chain.excludedWriteOffId = OwnRowId(state);
    const std::optional<double> balance = LotBalance(database, chain);
    if (!balance) {
        return RefuseLotMissing(state.rowDocumentDate);
    }
    // The balance is taken as the available quantity as it stands.
    return AskShortage(state, *balance);
}

}  // namespace record_checks
