#include "calc/expired_write_off.h"

#include <QDate>
#include <QDateTime>

#include "calc/document_sum.h"
#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "common/document_numbering.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"

namespace {

const QString kBalanceJoins = QStringLiteral(
    " FROM ((((%1  left join storage  on %1.id = storage.id) left join  "
    "products  on products.id = storage.id_product ) left join ed_izmer on storage.id_ed_izmer =  "
    "ed_izmer.id) left join receipt  on  storage.id_receipt=receipt.id)");

LotBalanceQueries ExpiredChain(const QString& suffix, const QDate& today,
                               LotBalanceQueries::Form form) {
    LotBalanceQueries chain;
    chain.suffix = suffix;
    chain.date = today;
    chain.form = form;
    // Only the lots past their sale-by date are balanced: on a file of years they are few.
    chain.saleByUpTo = today;
    return chain;
}

}  // namespace

bool ExpiredWriteOffEnabled(jet::Database& database) {
    return AutomaticWriteOffOn(database);
}

bool AnyExpiredLot(jet::Database& database, const QDate& today) {
    jet::Recordset expired = database.OpenRecordset(
        QStringLiteral(
            "SELECT s.* from storage as s left join receipt as r on r.id=s.id_receipt where "
            "iif(s.status=-1,s.status,r.status)=-1 and date_realization < ") +
            SqlDate(today) + QStringLiteral(" and quantity>0;"),
        jet::RecordsetType::Snapshot);
    return !expired.EOF_();
}

double ExpiredBalanceTotal(jet::Database& database, const QString& suffix, const QDate& today) {
    const LotBalanceQueries chain = ExpiredChain(suffix, today, LotBalanceQueries::Form::Plain);
    chain.Build(database);
    return LookupValue(database,
                       QStringLiteral("SELECT  sum(ostatok) as ost") +
                           kBalanceJoins.arg(chain.balanceName()) +
                           QStringLiteral(" where date_realization<Date() and ostatok>0"),
                       QStringLiteral("ost"))
        .toDouble();
}

std::vector<ExpiredLot> SelectExpiredLots(jet::Database& database, const QString& suffix,
                                          const QDate& today) {
    const LotBalanceQueries chain =
        ExpiredChain(suffix, today, LotBalanceQueries::Form::StoreRestricted);
    chain.Build(database);
    std::vector<ExpiredLot> lots;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT storage.id as lot, storage.id_product as product, pname, "
                       "products.rule_okr as okr, sum(ostatok) as ost") +
            kBalanceJoins.arg(chain.balanceName()) +
            QStringLiteral(" where round(ostatok,3)>0 and date_realization") + SqlUpToEndOf(today) +
            QStringLiteral(" GROUP BY storage.id, storage.id_product, pname, products.rule_okr "
                           "order by pname;"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        lots.push_back({rows.value(QStringLiteral("lot")).toInt(),
                        rows.value(QStringLiteral("product")).toInt(),
                        rows.value(QStringLiteral("ost")).toDouble(),
                        rows.value(QStringLiteral("okr"))});
    }
    return lots;
}

std::optional<std::int32_t> WriteOffExpiredBatches(jet::Database& database) {
    const QDate today = QDate::currentDate();
    if (!AnyExpiredLot(database, today)) {
        return std::nullopt;
    }
    const QString suffix = QStringLiteral("A");
    if (!(jet::RoundHalfEven(ExpiredBalanceTotal(database, suffix, today), 3) > 0)) {
        return std::nullopt;
    }
    if (ui::MsgBox(QStringLiteral(
                       "На складе имеются продукты, у которых вышел срок годности. Необходимо "
                       "утвердить документ списания! \"Да\" - выполнить, \"Нет\" - не выполнять "
                       "списание."),
                   ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return std::nullopt;
    }
    const std::vector<ExpiredLot> lots = SelectExpiredLots(database, suffix, today);
    if (lots.empty()) {
        return std::nullopt;
    }

    const QString number = NextDocumentNumber(database, 25);
    jet::Transaction transaction(database);
    jet::Recordset header = database.OpenRecordset(QStringLiteral("select * from spisanie"));
    header.AddNew();
    const std::int32_t documentId = header.value(QStringLiteral("id")).toInt();
    header.setValue(QStringLiteral("wdate"), jet::Value::Date(today));
    header.setValue(QStringLiteral("wtime"),
                    jet::Value::Date(jet::DateTimeToSerial(QDateTime::currentDateTime()) -
                                     jet::DateToSerial(today)));
    header.setValue(QStringLiteral("sum"), 0);
    header.setValue(QStringLiteral("№docum"), number);
    header.setValue(QStringLiteral("status"), -1);
    header.Update();
    header.Close();
    jet::Recordset lines = database.OpenRecordset(QStringLiteral("select * from spisanie_point;"));
    for (const ExpiredLot& lot : lots) {
        lines.AddNew();
        lines.setValue(QStringLiteral("id_storage"), lot.lotId);
        lines.setValue(QStringLiteral("quantity"), jet::RoundHalfEven(lot.balance, 3));
        lines.setValue(QStringLiteral("id_spisanie"), documentId);
        lines.setValue(QStringLiteral("why"), QStringLiteral("Истек срок реализации"));
        lines.Update();
    }
    lines.Close();
    // A document approved with a wrong total is worse than none: a failure rolls it all back.
    WriteDocumentSum(database, 25, documentId);
    transaction.Commit();
    return documentId;
}

std::optional<std::int32_t> RunExpiredWriteOff(jet::Database& database) {
    if (!ExpiredWriteOffEnabled(database)) {
        return std::nullopt;
    }
    try {
        return WriteOffExpiredBatches(database);
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Списание не выполнено: ") + error.description(),
                   ui::Icon::Warning);
        return std::nullopt;
    }
}
