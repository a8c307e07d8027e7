#include "store/document_printout_rows.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "common/figure_text.h"
#include "common/list_cell_text.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/value.h"

namespace {

constexpr int kDecimalsWithoutRule = 3;

int DecimalsOfRule(const jet::Value& rule) {
    if (!rule.isNumeric()) {  // no product, a null rule or a field that cannot be read
        return kDecimalsWithoutRule;
    }
    const int decimals = static_cast<int>(rule.toDouble()) - 1;
    return decimals == -1 ? kDecimalsWithoutRule : decimals;
}

// The row's quantity to the least decimals, from its rule's up, that keep it as moved (sums
// of several lots carry a binary residue far below that), and its sum in kopecks.
void FinishRow(DocumentPrintedRow& row) {
    const double tolerance = 1e-9 * std::max(1.0, std::abs(row.quantity));
    int decimals = std::clamp(row.quantityDecimals, 0, kMostQuantityDecimals);
    while (decimals < kMostQuantityDecimals &&
           std::abs(jet::RoundHalfEven(row.quantity, decimals) - row.quantity) > tolerance) {
        ++decimals;
    }
    row.quantityDecimals = decimals;
    row.quantity = jet::RoundHalfEven(row.quantity, decimals);
    row.sum = jet::RoundHalfEven(row.sum, kMoneyDecimals);
}

// The list's cells by column number, 1 being the first after the hidden lead column.
const QString& Cell(const QStringList& row, int column) {
    static const QString kEmpty;
    return column >= 1 && column <= row.size() ? row[column - 1] : kEmpty;
}

// The rounding rules of the products by name, read in one pass rather than searched for once
// per printed line: a name finds the first product of that name, letter case aside, as the
// database compares names. When the products cannot be read every quantity takes the default
// decimals.
class ProductRules {
public:
    explicit ProductRules(jet::Database& database) {
        SkipAndLogErrors([&] {
            jet::Recordset products =
                database.OpenRecordset(QStringLiteral("select pname, rule_okr from products"),
                                       jet::RecordsetType::Snapshot);
            for (; !products.EOF_(); products.MoveNext()) {
                const QString name = products.value(0).toString().toCaseFolded();
                if (!rules_.contains(name)) {
                    rules_.insert(name, DecimalsOfRule(products.value(1)));
                }
            }
        });
    }
    int decimals(const QString& name) const {
        return rules_.value(name.toCaseFolded(), kDecimalsWithoutRule);
    }

private:
    QHash<QString, int> rules_;
};

}  // namespace

std::vector<DocumentPrintedRow> GroupListRows(jet::Database& database,
                                              const std::vector<QStringList>& listRows,
                                              int sumColumn) {
    const ProductRules rules(database);
    std::vector<DocumentPrintedRow> printed;
    QString priceText;
    for (const QStringList& item : listRows) {
        const QString& name = Cell(item, 1);
        const QString& unit = Cell(item, 3);
        const QString& price = Cell(item, 4);
        if (printed.empty() || printed.back().name != name || printed.back().unit != unit ||
            priceText != price) {
            printed.push_back({name, unit, CellNumber(price), 0, rules.decimals(name), 0, {}});
            priceText = price;
        }
        DocumentPrintedRow& row = printed.back();
        row.quantity += CellNumber(Cell(item, 2));
        row.sum += CellNumber(Cell(item, sumColumn));
    }
    for (DocumentPrintedRow& row : printed) {
        FinishRow(row);
    }
    return printed;
}

std::vector<DocumentPrintedRow> WriteOffRows(jet::Database& database, std::int32_t writeOffId) {
    // Lines of several lots with one product, unit, price and reason print as one row.
    jet::Recordset lines = database.OpenRecordset(
        QStringLiteral(
            "select p.id,pname,ename,sum(sp.quantity) as q,sp.why,s.cost,"
            "(s.cost*sum(sp.quantity)) as summ "
            "from spisanie_point as sp,storage as s,products as p,ed_izmer as e "
            "where s.id=sp.id_storage and p.id=s.id_product and id_spisanie=? "
            "and e.id=s.id_ed_izmer group by ename,s.cost,pname,sp.why,p.id order by pname"),
        {writeOffId}, jet::RecordsetType::Snapshot);
    std::vector<DocumentPrintedRow> printed;
    for (; !lines.EOF_(); lines.MoveNext()) {
        const int decimals = DecimalsOfRule(
            LookupValue(database, QStringLiteral("select rule_okr from products where id=?"),
                        {lines.value(QStringLiteral("id"))}, QStringLiteral("rule_okr")));
        printed.push_back({lines.value(QStringLiteral("pname")).toString(),
                           lines.value(QStringLiteral("ename")).toString(),
                           lines.value(QStringLiteral("cost")).toDouble(),
                           lines.value(QStringLiteral("q")).toDouble(), decimals,
                           lines.value(QStringLiteral("summ")).toDouble(),
                           lines.value(QStringLiteral("why")).toString()});
        FinishRow(printed.back());
    }
    return printed;
}
