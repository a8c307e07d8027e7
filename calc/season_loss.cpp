#include "calc/season_loss.h"

#include "calc/sql_values.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"

namespace {

// Months are stored from 0 for January; the end month of December has always been written 12
// as well (the seeded root-vegetable period "8 to 12"), so 12 is December too.
int StoredMonth(const jet::Value& value) {
    const int month = value.toInt();
    return month == 12 ? 11 : month % 12;
}

}  // namespace

double ApplySeasonLoss(jet::Database& database, const QDate& date, std::int32_t productId,
                       double quantity) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select sezon.*,pname from sezon,products where id_product=") +
            SqlId(productId) + QStringLiteral("  and products.id=sezon.id_product order by proz;"),
        jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return quantity;
    }
    const double lowest = rows.value(QStringLiteral("proz")).toDouble();
    const int month = date.month() - 1;
    double season = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const int first = StoredMonth(rows.value(QStringLiteral("mes_n")));
        const int last = StoredMonth(rows.value(QStringLiteral("mes_o")));
        if (first <= month && month <= last) {
            season = rows.value(QStringLiteral("proz")).toDouble();
            break;
        }
    }
    if (season == 100) {
        return quantity;
    }
    return jet::RoundHalfEven((100 - lowest) * quantity / (100 - season), 2);
}

namespace {

struct SeasonPeriod {
    int dayFirst;
    int monthFirst;
    int dayLast;
    int monthLast;
    int percent;
};

struct SeasonWord {
    const char* word;
    std::vector<SeasonPeriod> periods;
};

}  // namespace

void CheckSeasonLossTable(jet::Database& database) {
    if (CountRecords(database, QStringLiteral("select * from sezon")) != 0) {
        return;
    }
    const SeasonWord words[] = {
        {"картофель",
         {{1, 7, 31, 7, 20},
          {1, 8, 31, 9, 25},
          {1, 2, 31, 6, 40},
          {1, 0, 29, 1, 35},
          {1, 10, 31, 11, 30}}},
        {"морковь", {{1, 8, 31, 11, 20}, {1, 0, 31, 7, 25}}},
        {"свекла", {{1, 8, 31, 11, 20}, {1, 0, 31, 7, 25}}},
    };
    int added = 0;
    try {
        jet::Transaction transaction(database);
        for (const SeasonWord& word : words) {
            const QString text = QString::fromUtf8(word.word);
            jet::Recordset products =
                database.OpenRecordset(QStringLiteral("select * from products order by pname"),
                                       jet::RecordsetType::Snapshot);
            jet::Recordset sezon = database.OpenRecordset(QStringLiteral("select * from sezon"));
            for (; !products.EOF_(); products.MoveNext()) {
                if (!products.value(QStringLiteral("pname")).toString().toLower().contains(text)) {
                    continue;
                }
                for (const SeasonPeriod& period : word.periods) {
                    sezon.AddNew();
                    sezon.setValue(QStringLiteral("id_product"),
                                   products.value(QStringLiteral("id")));
                    sezon.setValue(QStringLiteral("day_n"), period.dayFirst);
                    sezon.setValue(QStringLiteral("mes_n"), period.monthFirst);
                    sezon.setValue(QStringLiteral("day_o"), period.dayLast);
                    sezon.setValue(QStringLiteral("mes_o"), period.monthLast);
                    sezon.setValue(QStringLiteral("proz"), period.percent);
                    sezon.Update();
                    ++added;
                }
            }
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        added = 0;
    }
    if (added > 0) {
        ui::MsgBox(QStringLiteral(
                       "Проверьте, пожалуйста, справочник \"Сезонные проценты потерь\" на ввод "
                       "корректных данных, если Вы будете использовать при расчетах сезонность."),
                   ui::Icon::Information);
    }
}
