#include "refprint/vitamin_journal_fill.h"

#include <cstdint>
#include <vector>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "platform/jet/functions_format.h"
#include "reference/frm_sprav.h"
#include "refprint/shell_hand_overs.h"

namespace {

struct Requirement {
    std::int32_t id;
    jet::Value date;
};

std::vector<std::int32_t> Ids(jet::Database& database, const QString& sql,
                              const std::vector<jet::Value>& parameters) {
    std::vector<std::int32_t> ids;
    for (jet::Recordset rows =
             database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
         !rows.EOF_(); rows.MoveNext()) {
        ids.push_back(rows.value(0).toInt());
    }
    return ids;
}

std::vector<Requirement> ApprovedRequirements(jet::Database& database, const QDate& start,
                                              const QDate& end) {
    std::vector<Requirement> requirements;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select IDM, [date] from MENUTR where [date]>=? and [date]<? and "
                       "status=-1 order by [date], IDM"),
        {jet::Value::Date(start), jet::Value::Date(end.addDays(1))}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        requirements.push_back({rows.value(0).toInt(), rows.value(1)});
    }
    return requirements;
}

// The eaters of every line of the requirement's day menus that serves the dish at the meal;
// Null when no line serves it.
jet::Value Eaters(jet::Database& database, std::int32_t requirement, std::int32_t dish,
                  std::int32_t meal) {
    const std::vector<jet::Value> keys = {requirement, dish, meal};
    const QString lines = QStringLiteral(
        " from day_menu_point where id_day_menu in (select id_day_menu from MENUTM where IDM=?) "
        "and id_card_recipe=? and id_eating=?");
    if (LookupValue(database, QStringLiteral("select count(*) as n") + lines, keys,
                    QStringLiteral("n"))
            .toInt() == 0) {
        return {};
    }
    const jet::Value sum =
        LookupValue(database,
                    QStringLiteral("select sum(quantity) as kol from quantity_eating where "
                                   "id_day_menu_point in (select id") +
                        lines + QStringLiteral(")"),
                    keys, QStringLiteral("kol"));
    return sum.isNull() ? jet::Value(0) : jet::Value(sum.toInt());
}

void WriteJournalRow(jet::Database& database, const Requirement& requirement, std::int32_t product,
                     std::int32_t meal, std::int32_t dish) {
    jet::Recordset row = database.OpenRecordset(
        QStringLiteral("select * from vitamin_report where PRO=-1 and id_cards_recipes=? and "
                       "id_vitamin=? and vdate=? order by id"),
        {dish, product, requirement.date});
    if (row.EOF_()) {
        row.AddNew();
    } else {
        row.Edit();
    }
    row.setValue(QStringLiteral("id_vitamin"), product);
    row.setValue(QStringLiteral("id_cards_recipes"), dish);
    row.setValue(QStringLiteral("vdate"), requirement.date);
    row.setValue(QStringLiteral("PRO"), true);

    const jet::Value eaters = Eaters(database, requirement.id, dish, meal);
    row.setValue(QStringLiteral("quantity_eatings"), eaters);
    const jet::Value issued = LookupValue(
        database,
        QStringLiteral("select sum(kolv) as s from MENUTR_POINT where IDM=? and id_card=? and "
                       "id_eating=? and id_product=?"),
        {requirement.id, dish, meal, product}, QStringLiteral("s"));
    // The journal keeps the total in single precision, and the share per eater is taken from
    // the total as kept.
    const jet::Value total =
        issued.isNull() ? jet::Value()
                        : jet::Value(static_cast<double>(static_cast<float>(issued.toDouble())));
    row.setValue(QStringLiteral("qv"), total);
    const bool shared = !total.isNull() && !eaters.isNull() && eaters.toInt() != 0;
    row.setValue(QStringLiteral("quantity_vita"),
                 shared ? jet::Value(static_cast<double>(static_cast<float>(
                              jet::RoundHalfEven(total.toDouble() / eaters.toInt(), 3))))
                        : jet::Value());
    const jet::Value time =
        LookupValue(database, QStringLiteral("select [time] from eating where id=?"), {meal},
                    QStringLiteral("time"));
    const jet::Value mealTime = time.isNull() || time.toString().isEmpty() ? jet::Value() : time;
    row.setValue(QStringLiteral("time1"), mealTime);
    row.setValue(QStringLiteral("time2"), mealTime);
    row.Update();
}

}  // namespace

JournalFillOutcome FillVitaminJournal(jet::Database& database, const QDate& start,
                                      const QDate& end) {
    const jet::Value group = LookupValue(
        database, QStringLiteral("select id from product_group where pname like ? order by id"),
        {QStringLiteral("*Витамин*")}, QStringLiteral("id"));
    if (group.isNull() || group.toString().isEmpty()) {
        return JournalFillOutcome::NoVitaminGroup;
    }
    const std::vector<Requirement> requirements = ApprovedRequirements(database, start, end);
    if (requirements.empty()) {
        return JournalFillOutcome::NoApprovedRequirements;
    }
    const std::vector<std::int32_t> products = Ids(
        database, QStringLiteral("select id from products where id_product_group=? order by id"),
        {group.toInt()});
    if (products.empty()) {
        return JournalFillOutcome::NoVitaminProducts;
    }

    jet::Transaction transaction(database);
    for (const Requirement& requirement : requirements) {
        for (const std::int32_t product : products) {
            jet::Recordset pairs = database.OpenRecordset(
                QStringLiteral("select distinct id_eating, id_card from MENUTR_POINT where "
                               "IDM=? and id_product=? order by id_eating, id_card"),
                {requirement.id, product}, jet::RecordsetType::Snapshot);
            for (; !pairs.EOF_(); pairs.MoveNext()) {
                WriteJournalRow(database, requirement, product, pairs.value(0).toInt(),
                                pairs.value(1).toInt());
            }
        }
    }
    transaction.Commit();
    return JournalFillOutcome::Filled;
}

void FillVitaminJournal(frmSprav& window) {
    const QDate start = window.PeriodStart();
    const QDate end = window.PeriodEnd();
    KeepReportPeriod(start, end);
    JournalFillOutcome outcome = JournalFillOutcome::Filled;
    try {
        outcome = FillVitaminJournal(AppDatabase(), start, end);
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Журнал витаминизации не заполнен: ") + error.description() +
                       QStringLiteral(" ") + QString::number(error.number()),
                   ui::Icon::Critical);
        return;
    }
    const auto longDate = [](const QDate& date) {
        return jet::FormatValue(jet::Value::Date(date), QStringLiteral("dd MMMM yyyy"));
    };
    switch (outcome) {
        case JournalFillOutcome::Filled:
            break;
        case JournalFillOutcome::NoVitaminGroup:
            ui::MsgBox(QStringLiteral("Нет группы продуктов \"Витамины\". Для корректного "
                                      "расчета внесите данную информацию."),
                       ui::Icon::Information);
            break;
        case JournalFillOutcome::NoApprovedRequirements:
            ui::MsgBox(QStringLiteral("Нет ни одного утвержденного меню-требования на выбранный "
                                      "период ") +
                           longDate(start) + QStringLiteral(" - ") + longDate(end) +
                           QStringLiteral("."),
                       ui::Icon::Information);
            break;
        case JournalFillOutcome::NoVitaminProducts:
            ui::MsgBox(QStringLiteral("Нет ни одного продукта в группе продуктов \"Витамины\". "
                                      "Для корректного расчета внесите данную информацию."),
                       ui::Icon::Information);
            break;
    }
}
