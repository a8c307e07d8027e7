#include "refprint/vitamin_journal_fill.h"

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "common/query_helpers.h"

namespace {

struct Requirement {
    std::int32_t id;
    jet::Value date;
};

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

// The approved requirements of the period, as a condition on a requirement key.
const QString kPeriodRequirements =
    QStringLiteral(" in (select IDM from MENUTR where [date]>=? and [date]<? and status=-1)");

using DishAndMeal = std::pair<std::int32_t, std::int32_t>;

// The eaters of every line of each requirement's day menus, by requirement, dish and meal; a
// line without eaters counts 0, a dish the menus do not serve at the meal is missing.
std::map<std::int32_t, std::map<DishAndMeal, jet::Value>> EatersByRequirement(
    jet::Database& database, const std::vector<jet::Value>& period) {
    std::map<std::int32_t, std::map<DishAndMeal, jet::Value>> eaters;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select m.IDM, d.id_card_recipe, d.id_eating, sum(q.quantity) as kol from "
                       "((select distinct IDM, ID_day_menu from MENUTM where IDM") +
            kPeriodRequirements +
            QStringLiteral(") as m inner join day_menu_point as d on d.id_day_menu=m.ID_day_menu) "
                           "left join quantity_eating as q on q.id_day_menu_point=d.id group by "
                           "m.IDM, d.id_card_recipe, d.id_eating"),
        period, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value sum = rows.value(3);
        eaters[rows.value(0).toInt()].emplace(
            DishAndMeal(rows.value(1).toInt(), rows.value(2).toInt()),
            sum.isNull() ? jet::Value(0) : jet::Value(sum.toInt()));
    }
    return eaters;
}

struct Issue {
    std::int32_t product;
    std::int32_t meal;
    std::int32_t dish;
    jet::Value quantity;
};

// What each requirement issues of the preparations for a dish at a meal, all types of eaters
// together; per requirement by product, then meal, then dish.
std::map<std::int32_t, std::vector<Issue>> IssuesByRequirement(
    jet::Database& database, std::int32_t group, const std::vector<jet::Value>& period) {
    std::map<std::int32_t, std::vector<Issue>> issues;
    std::vector<jet::Value> parameters = period;
    parameters.push_back(group);
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select IDM, id_product, id_eating, id_card, sum(kolv) as s from "
                       "MENUTR_POINT where IDM") +
            kPeriodRequirements +
            QStringLiteral(" and id_product in (select id from products where "
                           "id_product_group=?) group by IDM, id_product, id_eating, id_card "
                           "order by IDM, id_product, id_eating, id_card"),
        parameters, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        issues[rows.value(0).toInt()].push_back(
            {rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt(), rows.value(4)});
    }
    return issues;
}

std::map<std::int32_t, jet::Value> MealTimes(jet::Database& database) {
    std::map<std::int32_t, jet::Value> times;
    for (jet::Recordset rows = database.OpenRecordset(
             QStringLiteral("select id, [time] from eating"), jet::RecordsetType::Snapshot);
         !rows.EOF_(); rows.MoveNext()) {
        const jet::Value time = rows.value(1);
        times.emplace(rows.value(0).toInt(),
                      time.isNull() || time.toString().isEmpty() ? jet::Value() : time);
    }
    return times;
}

// The fill's rows of preparations by dish, preparation and day: collected first, so that a
// later visit of the same row replaces the earlier values, then written once each, over the
// journal's first row of that dish, preparation and day or as a new row.
class PreparationRows {
public:
    using Values = std::array<jet::Value, 5>;  // eaters, total, share, time added, time eaten

    void Set(std::int32_t dish, std::int32_t product, const jet::Value& day, Values values) {
        const RowKey key{dish, product, day.toDateSerial()};
        const auto [row, added] = index_.emplace(key, rows_.size());
        if (added) {
            rows_.push_back({dish, product, day, std::move(values)});
        } else {
            rows_[row->second].values = std::move(values);
        }
    }

    void Write(jet::Database& database) const {
        std::map<RowKey, std::int32_t> kept;
        jet::Recordset journal = database.OpenRecordset(
            QStringLiteral("select id, id_cards_recipes, id_vitamin, vdate from vitamin_report "
                           "where PRO=-1 order by id desc"),
            jet::RecordsetType::Snapshot);
        for (; !journal.EOF_(); journal.MoveNext()) {
            kept[{journal.value(1).toInt(), journal.value(2).toInt(),
                  journal.value(3).toDateSerial()}] = journal.value(0).toInt();
        }
        for (const Row& row : rows_) {
            const auto found = kept.find({row.dish, row.product, row.day.toDateSerial()});
            std::vector<jet::Value> parameters(row.values.begin(), row.values.end());
            if (found != kept.end()) {
                parameters.push_back(found->second);
                database.Execute(QStringLiteral("update vitamin_report set quantity_eatings=?, "
                                                "qv=?, quantity_vita=?, time1=?, time2=? where "
                                                "id=?"),
                                 parameters, jet::ExecuteOption::FailOnError);
            } else {
                parameters.insert(parameters.end(), {row.product, row.dish, row.day, true});
                database.Execute(QStringLiteral("insert into vitamin_report (quantity_eatings, "
                                                "qv, quantity_vita, time1, time2, id_vitamin, "
                                                "id_cards_recipes, vdate, PRO) values "
                                                "(?,?,?,?,?,?,?,?,?)"),
                                 parameters, jet::ExecuteOption::FailOnError);
            }
        }
    }

private:
    using RowKey = std::tuple<std::int32_t, std::int32_t, double>;
    struct Row {
        std::int32_t dish;
        std::int32_t product;
        jet::Value day;
        Values values;
    };

    std::vector<Row> rows_;
    std::map<RowKey, std::size_t> index_;
};

// The journal values of one dish given a preparation at a meal: the eaters, the total issued
// (kept in single precision) and the share per eater taken from the total as kept.
PreparationRows::Values JournalValues(const jet::Value& eaters, const jet::Value& issued,
                                      const jet::Value& time) {
    const jet::Value total =
        issued.isNull() ? jet::Value()
                        : jet::Value(static_cast<double>(static_cast<float>(issued.toDouble())));
    const bool shared = !total.isNull() && !eaters.isNull() && eaters.toInt() != 0;
    const jet::Value share =
        shared ? jet::Value(static_cast<double>(
                     static_cast<float>(jet::RoundHalfEven(total.toDouble() / eaters.toInt(), 3))))
               : jet::Value();
    return {eaters, total, share, time, time};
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
    if (LookupValue(database,
                    QStringLiteral("select count(*) as n from products where id_product_group=?"),
                    {group.toInt()}, QStringLiteral("n"))
            .toInt() == 0) {
        return JournalFillOutcome::NoVitaminProducts;
    }

    jet::Transaction transaction(database);
    const std::map<std::int32_t, jet::Value> times = MealTimes(database);
    PreparationRows journal;
    const std::vector<jet::Value> period = {jet::Value::Date(start),
                                            jet::Value::Date(end.addDays(1))};
    const auto eaters = EatersByRequirement(database, period);
    const auto issues = IssuesByRequirement(database, group.toInt(), period);
    for (const Requirement& requirement : requirements) {
        const auto issued = issues.find(requirement.id);
        if (issued == issues.end()) {
            continue;
        }
        const auto served = eaters.find(requirement.id);
        // A dish given a preparation at two meals keeps the later meal's values.
        for (const Issue& issue : issued->second) {
            jet::Value count;
            if (served != eaters.end()) {
                if (const auto line = served->second.find({issue.dish, issue.meal});
                    line != served->second.end()) {
                    count = line->second;
                }
            }
            const auto time = times.find(issue.meal);
            journal.Set(issue.dish, issue.product, requirement.date,
                        JournalValues(count, issue.quantity,
                                      time == times.end() ? jet::Value() : time->second));
        }
    }
    journal.Write(database);
    transaction.Commit();
    return JournalFillOutcome::Filled;
}
