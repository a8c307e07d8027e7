#include "planmenu/tablet_numbers.h"

#include <QLocale>

#include "platform/jet/value.h"

double TabletEnergyShare(std::optional<double> mealEnergy, double dayEnergy, double menuShare) {
    if (!mealEnergy || dayEnergy == 0) {
        return 0;
    }
    const double share =
        jet::RoundHalfEven(jet::RoundHalfEven(*mealEnergy, 1) / dayEnergy * menuShare, 1);
    return share > 100 ? 100 : share;
}
