#include "calc/expired_write_off.h"

#include <QDate>
#include <QDateTime>
#include <vector>

#include "calc/calc_state.h"
#include "calc/document_sum.h"
#include "calc/lot_balance.h"
#include "calc/sql_values.h"
#include "common/document_numbering.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"

namespace {

struct ExpiredLot {
    jet::Value lotId;
    double balance = 0;
};

const QString kBalanceJoins = QStringLiteral(
    " FROM ((((ostatokStorA  left join storage  on ostatokStorA.id = storage.id) left join  "
    "products  on products.id = storage.id_product ) left join ed_izmer on storage.id_ed_izmer =  "
    "ed_izmer.id) left join receipt  on  storage.id_receipt=receipt.id)");

}  // namespace

bool ExpiredWriteOffEnabled(jet::Database& database) {
    return AutomaticWriteOffOn(database);
}

bool WriteOffExpiredBatches(jet::Database& database) {
    const QDate today = QDate::currentDate();
    {
        jet::Recordset expired = database.OpenRecordset(
            QStringLiteral(
                "SELECT s.* from storage as s left join receipt as r on r.id=s.id_receipt where "
                "iif(s.status=-1,s.status,r.status)=-1 and date_realization < ") +
                SqlDate(today) + QStringLiteral(" and quantity>0;"),
            jet::RecordsetType::Snapshot);
        if (expired.EOF_()) {
            return false;
        }
    }
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("A");
    chain.date = today;
    chain.Build(database);
    const double total = jet::RoundHalfEven(
        LookupValue(database,
                    QStringLiteral("SELECT  sum(ostatok) as ost") + kBalanceJoins +
                        QStringLiteral(" where date_realization<Date() and ostatok>0"),
                    QStringLiteral("ost"))
            .toDouble(),
        3);
    if (!(total > 0)) {
        return false;
    }
    if (ui::MsgBox(QStringLiteral(
                       "На складе имеются продукты, у которых вышел срок годности. Необходимо "
                       "утвердить документ списания! \"Да\" - выполнить, \"Нет\" - не выполнять "
                       "списание."),
                   ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return false;
    }
    chain.form = LotBalanceQueries::Form::StoreRestricted;
    chain.Build(database);

    std::vector<ExpiredLot> lots;
    {
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral(
                "select * from (SELECT pname, ename, round(iif(sum(ostatok)<>0,sum(ostatok),0),3)  "
                "as ost,storage.quantity,storage.cost,storage.id,storage.IDSS") +
                kBalanceJoins + QStringLiteral(" where ostatok>0 and date_realization") +
                SqlUpToEndOf(today) +
                QStringLiteral(
                    " GROUP BY ed_izmer.id, products.id, pname, ename,storage.quantity,"
                    "storage.cost,date_realization,rdate,№docum,rdate,storage.id_receipt,"
                    "storage.id,storage.IDSS order by pname) where ost>0;"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            lots.push_back(
                {rows.value(QStringLiteral("id")), rows.value(QStringLiteral("ost")).toDouble()});
        }
    }
    if (lots.empty()) {
        return false;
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
        lines.setValue(QStringLiteral("quantity"), lot.balance);
        lines.setValue(QStringLiteral("id_spisanie"), documentId);
        lines.setValue(QStringLiteral("why"), QStringLiteral("Истек срок реализации"));
        lines.Update();
    }
    lines.Close();
    // A document approved with a wrong total is worse than none: a failure rolls it all back.
    WriteDocumentSum(database, 25, documentId);
    transaction.Commit();
    ExpiredWriteOffId = documentId;
    return true;
}
