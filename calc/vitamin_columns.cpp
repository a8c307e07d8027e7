#include "calc/vitamin_columns.h"

#include <QStringList>
#include <vector>

#include "common/skipped_error.h"
#include "platform/jet/error.h"

void VitaminColumnCaptions(jet::Database& database, VitaminColumnLists& lists, int kind,
                           bool wide, bool allVitamins, int /*unused*/) {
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
    std::vector<QStringList> parts(elements.size());
    for (const QString& name : VitaminShortNames(database, allVitamins)) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            parts[i].append(elements[i].second.contains(QLatin1Char('%'))
                                ? elements[i].second.arg(name)
                                : elements[i].second);
        }
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        lists[static_cast<std::size_t>(elements[i].first)] = parts[i].join(QLatin1Char('/'));
    }
}

QStringList VitaminShortNames(jet::Database& database, bool allVitamins) {
    QStringList names;
    try {
        jet::Recordset rows = database.OpenRecordset(
            allVitamins ? QStringLiteral("select * from vitamin ;")
                        : QStringLiteral("select * from vitamin where ispCard=true;"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            names.append(rows.value(QStringLiteral("shname")).toString());
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        names.clear();
    }
    return names;
}
