#include "requirement/requirement_window_values.h"

#include "common/figure_bounds.h"
#include "common/query_helpers.h"
#include "common/unpriced_note.h"
#include "platform/jet/value.h"
#include "requirement/replace_partial.h"

QString RequirementCaption(jet::Database& database, const QString& modeCaption,
                           std::int32_t dayMenuId, std::int32_t copyId) {
    QString caption = modeCaption;
    jet::Recordset day =
        database.OpenRecordset(QStringLiteral("select nom, ddate from day_menu where id=?"),
                               {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    if (!day.EOF_()) {
        const jet::Value date = day.value(QStringLiteral("ddate"));
        caption +=
            QStringLiteral(" № ") + day.value(QStringLiteral("nom")).toString() +
            QStringLiteral(" от ") +
            (date.isNull() ? QString() : date.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    }
    caption += QStringLiteral(" (") +
               LookupValue(database, QStringLiteral("select nk from menutr1 where idm1=?"),
                           {jet::Value(copyId)}, QStringLiteral("nk"))
                   .toString() +
               QLatin1Char(')');
    return caption.remove(QLatin1Char('*'));
}

QString RequirementSumTip(const QString& basis, const QStringList& unpriced) {
    QString tip =
        QStringLiteral("Общая сумма меню-требования по фактической стоимости\nпродуктов\n");
    if (!basis.isEmpty()) {
        tip += QStringLiteral("Цены: ") + basis;
    }
    if (!unpriced.isEmpty()) {
        tip += QLatin1Char('\n') + UnpricedNote(unpriced);
    }
    return tip;
}

std::optional<double> SumFromText(const QString& text) {
    // A sum is never negative, as no quantity is: the same reading; and it is a day's price.
    const std::optional<double> sum = TypedQuantity(text);
    if (!sum || !FigureWithinBounds(FigureKind::Price, *sum)) {
        return std::nullopt;
    }
    return sum;
}

double ExtraColumnWidth(double windowWidthTwips) {
    if (windowWidthTwips < 15000) {
        return 0;
    }
    return static_cast<double>(
               static_cast<long long>(jet::RoundHalfEven(windowWidthTwips - 15000)) / 39) +
           400;
}

bool RequirementApproved(jet::Database& database, std::int32_t requirementId) {
    const jet::Value status =
        LookupValue(database, QStringLiteral("select status from menutr where idm=?"),
                    {jet::Value(requirementId)}, QStringLiteral("status"));
    return status.toBool();
}
