#pragma once

#include <QString>
#include <QStringList>

// Names of the product groups of the daily food-set norms. Shared by the package importer and
// the build-time package generator, so both speak of one group by one name.
namespace packages {

// The product-group names: position 0..30 of the names packages use, and two other names of
// the same group at the same position.
const QStringList& NormGroupNames1();
const QStringList& NormGroupNames2();
const QStringList& NormGroupNames3();

// The group that the norms keep apart from the positions above.
const QString& SausagesGroupName();

}  // namespace packages
