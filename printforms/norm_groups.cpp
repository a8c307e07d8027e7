#include "printforms/norm_groups.h"

#include <QSet>
#include <algorithm>
#include <tuple>

#include "platform/jet/recordset.h"

namespace {

struct NormRow {
    QString group;
    double norm = 0;
    std::int32_t productId = 0;
    QString productName;
};

}  // namespace

std::vector<NormGroup> ReadNormGroups(jet::Database& database, std::int32_t eaterTypeId) {
    std::vector<NormRow> rows;
    jet::Recordset norms = database.OpenRecordset(
        QStringLiteral("SELECT n.gname, n.norm, n.id_product, p.pname FROM norms AS n LEFT JOIN "
                       "products AS p ON n.id_product=p.id WHERE n.id_type_eating=? ORDER BY "
                       "n.gname, p.pname, n.id"),
        std::vector<jet::Value>{eaterTypeId}, jet::RecordsetType::Snapshot);
    for (; !norms.EOF_(); norms.MoveNext()) {
        rows.push_back({norms.value(QStringLiteral("gname")).toString().trimmed(),
                        norms.value(QStringLiteral("norm")).toDouble(),
                        norms.value(QStringLiteral("id_product")).toInt(),
                        norms.value(QStringLiteral("pname")).toString()});
    }
    // Names stored with blanks around them group with their trimmed equals.
    std::stable_sort(rows.begin(), rows.end(), [](const NormRow& a, const NormRow& b) {
        return std::tie(a.group, a.productName) < std::tie(b.group, b.productName);
    });
    std::vector<NormGroup> groups;
    QSet<std::int32_t> placed;
    for (const NormRow& row : rows) {
        if (groups.empty() || groups.back().name != row.group || groups.back().norm != row.norm) {
            groups.push_back({row.group, row.norm, {}});
        }
        if (!placed.contains(row.productId)) {
            placed.insert(row.productId);
            groups.back().products.emplace_back(row.productName, row.productId);
        }
    }
    return groups;
}
