#include "planmenu/tablet_numbers.h"

#include <QLocale>

#include "platform/jet/value.h"

QString UserNumberText(double value) {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    QString text = russian.toString(value, 'f', 10);
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char(','))) {
            text.chop(1);
        }
    }
    text.remove(russian.groupSeparator());
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

double TabletEnergyShare(std::optional<double> mealEnergy, double dayEnergy, double menuShare) {
    if (!mealEnergy || dayEnergy == 0) {
        return 0;
    }
    const double share =
        jet::RoundHalfEven(jet::RoundHalfEven(*mealEnergy, 1) / dayEnergy * menuShare, 1);
    return share > 100 ? 100 : share;
}
