#include "calc/portion_lines.h"

#include <map>
#include <set>
#include <utility>

#include "calc/card_expansion.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"

namespace {

std::vector<PortionLine> LinesOf(jet::Database& database, const QString& members) {
    std::vector<PortionLine> lines;
    jet::Recordset rows = database.OpenRecordset(members, jet::RecordsetType::Snapshot);
    const int product = rows.fieldIndex(QStringLiteral("id_product"));
    const int gross = rows.fieldIndex(QStringLiteral("bruttto"));
    for (; !rows.EOF_(); rows.MoveNext()) {
        lines.push_back({rows.value(product).toInt(), rows.value(gross).toDouble()});
    }
    return lines;
}

}  // namespace

ExpandedPortions ExpandPortions(jet::Database& database, const std::vector<Portion>& portions) {
    const QString separator = QStringLiteral("union all ");
    ExpandedPortions result;
    // Each expansion's lines, found once per card and grams.
    std::map<std::pair<std::int32_t, float>, std::size_t> seen;
    std::set<std::int32_t> cards;
    QString allMembers;
    for (const Portion& portion : portions) {
        const auto known = seen.find({portion.cardId, portion.output});
        if (known != seen.end()) {
            std::optional<std::vector<PortionLine>> same = result.lines[known->second];
            result.lines.push_back(std::move(same));
            continue;
        }
        seen.emplace(std::pair{portion.cardId, portion.output}, result.lines.size());
        ExpansionBudget budget;
        // The grams as the single-precision value reads when written out.
        const std::optional<QString> expansion = ExpandNestedCard(
            database, portion.cardId, SqlSingle(portion.output).toDouble(), portion.cardId, budget);
        if (!expansion || budget.exceeded) {
            result.lines.emplace_back();
            continue;
        }
        result.lines.push_back(LinesOf(database, expansion->mid(separator.size())));
        // Other grams of a card read the same products: cc2 stays as short as it can.
        if (cards.insert(portion.cardId).second) {
            allMembers += *expansion;
        }
    }
    if (!allMembers.isEmpty()) {
        CreateQuery(database, QStringLiteral("cc2"), allMembers.mid(separator.size()));
        result.expansionQuery = true;
    }
    return result;
}
