#include "calc/card_cost.h"

#include <QDate>
#include <vector>

#include "calc/expansion_path.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "common/engine_error_text.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"

namespace {

double CardPlanCost(jet::Database& database, std::int32_t cardId, bool seasonal,
                    ExpansionPath& path) {
    if (!path.Enter(cardId)) {
        return 0;
    }
    // Leaves the card on every way out, a failure included.
    struct Leave {
        ExpansionPath& path;
        ~Leave() { path.Leave(); }
    } leave{path};
    const QString card = SqlId(cardId);
    double sum = 0;
    jet::Recordset lines = database.OpenRecordset(
        QStringLiteral("select pname,plpris,id_ed_izmer,recipes.* from products,recipes where "
                       "products.id=recipes.id_product and id_card_recipes=") +
            card + QStringLiteral(" and isvariant=0 and iscomment=0 and iscard=0;"),
        jet::RecordsetType::Snapshot);
    for (; !lines.EOF_(); lines.MoveNext()) {
        // Read directly: a unit that cannot be read must fail the cost, not drop the line.
        jet::Recordset unit = database.OpenRecordset(
            QStringLiteral("select koef from ed_izmer where id=?"),
            {lines.value(QStringLiteral("id_ed_izmer"))}, jet::RecordsetType::Snapshot);
        const double factor = unit.EOF_() ? 0 : unit.value(0).toDouble();
        const jet::Value price = lines.value(QStringLiteral("plpris"));
        if (price.isNull() || factor == 0) {
            continue;
        }
        double quantity = lines.value(QStringLiteral("brutto")).toDouble();
        if (seasonal) {
            quantity = ApplySeasonLoss(database, QDate::currentDate(),
                                       lines.value(QStringLiteral("id_product")).toInt(), quantity);
        }
        sum += quantity * price.toDouble() / factor;
    }
    const QString nestedSql = QStringLiteral("select * from recipes where id_card_recipes=") +
                              card +
                              QStringLiteral(" and iscard=-1 and isvariant=0 and iscomment=0");
    if (CountRecords(database, nestedSql) > 0) {
        std::vector<std::pair<std::int32_t, double>> nested;
        jet::Recordset rows = database.OpenRecordset(nestedSql, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            nested.emplace_back(rows.value(QStringLiteral("id_product")).toInt(),
                                rows.value(QStringLiteral("netto")).toDouble());
        }
        for (const auto& [nestedId, netto] : nested) {
            if (nestedId != cardId) {
                sum += netto * CardPlanCost(database, nestedId, seasonal, path) / 100;
            }
        }
    }
    return jet::RoundHalfEven(sum, StoredRoundingDigits());
}

}  // namespace

double CalcCardPlanCost(jet::Database& database, std::int32_t cardId) {
    const bool seasonal = SeasonalLossesOn(database);
    ExpansionPath path;
    return CardPlanCost(database, cardId, seasonal, path);
}

void RecalcCardCosts(jet::Database& database, std::int32_t categoryId) {
    const QString name = LookupValue(database,
                                     QStringLiteral("select * from type_meal where id=") +
                                         SqlId(categoryId) + QStringLiteral(";"),
                                     QStringLiteral("tname"))
                             .toString();
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Пересчитать стоимость технологических карт категории \"") + name +
            QStringLiteral("\"? \"Да\" - пересчет стоимости карт только выбранной категории, "
                           "\"Нет\" - пересчет стоимости всех технологических карт, \"Отмена\" - "
                           "не пересчитывать."),
        ui::Icon::Question, ui::Buttons::YesNoCancel);
    QString listSql;
    int total = 0;
    if (answer == ui::Answer::Yes) {
        listSql = QStringLiteral("select * from card_recipes where id_type_meal=") +
                  SqlId(categoryId) + QStringLiteral(";");
        total = CountRecords(database, listSql);
    } else if (answer == ui::Answer::No) {
        listSql = QStringLiteral("select * from card_recipes ;");
        total = CountRecords(database, QStringLiteral("select * from card_recipes;"));
    } else {
        return;
    }
    int done = 0;
    try {
        jet::Transaction transaction(database);
        jet::Recordset cards = database.OpenRecordset(listSql);
        for (; !cards.EOF_(); cards.MoveNext()) {
            cards.Edit();
            cards.setValue(
                QStringLiteral("cost"),
                jet::RoundHalfEven(
                    CalcCardPlanCost(database, cards.value(QStringLiteral("id")).toInt()),
                    StoredRoundingDigits()));
            cards.Update();
            ++done;
            CurrentMainWindowPort().SetStatusText(QStringLiteral("Пересчитана стоимость карт ") +
                                                  QString::number(done) + QStringLiteral(" из ") +
                                                  QString::number(total));
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        // Rolled back: no card keeps a cost of a recalculation that did not finish.
        ui::MsgBox(QStringLiteral("Пересчет стоимости технологических карт не выполнен: ") +
                       EngineErrorText(error),
                   ui::Icon::Critical);
        CurrentMainWindowPort().SetStatusText(QString());
        return;
    }
    if (done > 0) {
        ui::MsgBox(QStringLiteral("Пересчет выполнен."), ui::Icon::Information);
        CurrentMainWindowPort().SetStatusText(QStringLiteral("Готово."));
    }
}
