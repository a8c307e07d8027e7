/*
 * Fills a new write-off with the expired lots still in stock, in one transaction that takes in the
 * header and its lines. The user's consent and the check that there is something to write off come
 * first. The caller's callback then stores the header, and each line carries the id it returns.
 */
#include "store/expired_write_off_fill.h"

#include <QDate>

#include "calc/expired_write_off.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "store/save_error.h"

namespace {

const QString kNothingFound = QStringLiteral("Не найдено продуктов на списание.");

ExpiredFill NothingFound() {
    ui::MsgBox(kNothingFound, ui::Icon::Warning);
    return {ExpiredFillResult::NothingFound, 0};
}

}  // namespace

double ExpiredLotQuantity(double balance, const jet::Value& rule, int storedDigits) {
    // The leading 0 turns an empty rule into 0, so −1 here, which picks `storedDigits`; rule 3
    // reads as "03" and gives 2 decimals.
    const int ruleDigits =
        static_cast<int>(jet::Val(QStringLiteral("0") + rule.toString().trimmed())) - 1;
    const int digits = ruleDigits < 0 ? storedDigits : ruleDigits;
    const double rounded = jet::RoundHalfEven(balance, digits);
    // With rule 2 a balance of 0.26 becomes 0.3, more than the lot holds, so it is rounded again
    // at `storedDigits`.
    if (rounded > balance || rounded == 0) {
        return jet::RoundHalfEven(balance, storedDigits);
    }
    return rounded;
}

ExpiredFill FillExpiredWriteOff(jet::Database& database,
                                const std::function<std::optional<std::int32_t>()>& storeHeader) {
    if (ui::MsgBox(QStringLiteral("Выполнить автоматическое списание?"), ui::Icon::Warning,
                   ui::Buttons::YesNo, {}, ui::DefaultButton::Second) != ui::Answer::Yes) {
        return {ExpiredFillResult::Declined, 0};
    }
    // Read once, so the queries below agree on the day even across midnight.
    const QDate today = QDate::currentDate();
    const QString suffix = QStringLiteral("Dok");
    const int storedDigits = StoredRoundingDigits();
    try {
        if (!AnyExpiredLot(database, today) ||
            !(jet::RoundHalfEven(ExpiredBalanceTotal(database, suffix, today), storedDigits) > 0)) {
            return NothingFound();
        }
        const std::vector<ExpiredLot> lots = SelectExpiredLots(database, suffix, today);
        if (lots.empty()) {
            return NothingFound();
        }
        jet::Transaction transaction(database);
        const std::optional<std::int32_t> documentId = storeHeader();
        // Leaving without Commit undoes what the callback wrote.
        if (!documentId) {
            return {ExpiredFillResult::Refused, 0};
        }
        jet::Recordset lines =
            database.OpenRecordset(QStringLiteral("select * from spisanie_point where id=0"));
        for (const ExpiredLot& lot : lots) {
            lines.AddNew();
            lines.setValue(QStringLiteral("id_storage"), lot.lotId);
            lines.setValue(QStringLiteral("quantity"),
                           ExpiredLotQuantity(lot.balance, lot.rule, storedDigits));
            lines.setValue(QStringLiteral("id_spisanie"), *documentId);
            lines.setValue(QStringLiteral("why"), QStringLiteral("Истек срок реализации"));
            lines.Update();
        }
        lines.Close();
        transaction.Commit();
        return {ExpiredFillResult::Filled, *documentId};
    } catch (const jet::Error& error) {
        // The transaction is already unwound here, so the message does not hold it open.
        ShowDocumentSaveError(error);
        return {ExpiredFillResult::Failed, 0};
    }
}
