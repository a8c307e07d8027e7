#include "calc/vitamin_columns.h"

#include <QStringList>
#include <vector>

#include "common/skipped_error.h"
#include "platform/jet/error.h"

void VitaminColumnCaptions(jet::Database& database, int kind, bool wide, bool allVitamins,
                           int /*unused*/) {
    // Per list: the element of each vitamin, "%1" standing for its short name.
    std::vector<std::pair<int, QString>> elements;
    if (kind == 0) {
        elements = {{0, QStringLiteral("%1, мг")},
                    {1, QStringLiteral("20")},
                    {2, wide ? QStringLiteral("500") : QStringLiteral("150")},
                    {3, QStringLiteral("2")},
                    {4, QStringLiteral("$%1")},
                    {5, QStringLiteral("1")}};
    } else {
        elements = {{0, QStringLiteral("%1")},  {1, QStringLiteral("1")}, {3, QStringLiteral("0")},
                    {4, QStringLiteral("$%1")}, {6, QStringLiteral("0")}, {7, QStringLiteral("0")},
                    {8, QStringLiteral("0")},   {9, QStringLiteral("2")}};
    }
    std::vector<QStringList> lists(elements.size());
    try {
        jet::Recordset rows = database.OpenRecordset(
            allVitamins ? QStringLiteral("select * from vitamin ;")
                        : QStringLiteral("select * from vitamin where ispCard=true;"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const QString name = rows.value(QStringLiteral("shname")).toString();
            for (std::size_t i = 0; i < elements.size(); ++i) {
                lists[i].append(elements[i].second.contains(QLatin1Char('%'))
                                    ? elements[i].second.arg(name)
                                    : elements[i].second);
            }
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        lists.assign(elements.size(), QStringList());
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        VitaminColumnLists[elements[i].first] = lists[i].join(QLatin1Char('/'));
    }
}
