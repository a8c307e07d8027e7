#include "requirement/shortage_list.h"

#include "platform/jet/value.h"

ShortageFilter ShortageFilterOf(int itemValue) {
    switch (itemValue) {
        case 0:
            return ShortageFilter::All;
        case 1:
            return ShortageFilter::Short;
        default:
            return ShortageFilter::Sufficient;
    }
}

namespace {

constexpr int kDecimalsWithoutRule = 3;

int DecimalsOf(const jet::Value& rule) {
    const int value = rule.isNull() ? 0 : rule.toInt();
    return value > 0 ? value - 1 : kDecimalsWithoutRule;
}

}  // namespace

std::vector<ShortageEntry> ShortageList(jet::Database& database, std::int32_t copyId,
                                        ShortageFilter filter, bool storeAccounting) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select m.id_product, p.pname, p.rule_okr, m.ost, sum(m.kolv) as need "
                       "from menutr_point1 as m, products as p where p.id=m.id_product and "
                       "m.idm1=? group by m.id_product, p.pname, m.ost, p.rule_okr "
                       "order by p.pname"),
        {jet::Value(copyId)}, jet::RecordsetType::Snapshot);
    std::vector<ShortageEntry> entries;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ShortageEntry entry;
        entry.productId = rows.value(QStringLiteral("id_product")).toInt();
        entry.name = rows.value(QStringLiteral("pname"))
                         .toString()
                         .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        const jet::Value ost = rows.value(QStringLiteral("ost"));
        const jet::Value need = rows.value(QStringLiteral("need"));
        entry.raz = jet::RoundHalfEven((ost.isNull() ? 0 : ost.toDouble()) -
                                           (need.isNull() ? 0 : need.toDouble()),
                                       DecimalsOf(rows.value(QStringLiteral("rule_okr"))));
        if (entry.raz < 0) {
            if (filter == ShortageFilter::Sufficient) {
                continue;
            }
            entry.colour = storeAccounting ? ShortageColour::Red : ShortageColour::Plain;
        } else if (entry.raz == 0) {
            if (filter == ShortageFilter::Short) {
                continue;
            }
            entry.colour = storeAccounting ? ShortageColour::Magenta : ShortageColour::Plain;
        } else if (filter == ShortageFilter::Short) {
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}
