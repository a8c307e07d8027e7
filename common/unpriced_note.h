#pragma once

#include <QString>
#include <QStringList>

// The note shown beside a sum that leaves out products for want of a price, naming them, so
// the sum is not taken for the whole cost; empty when every product had a price.
QString UnpricedNote(const QStringList& products);

// Tells the user, as a warning, that the actual costs a printout prints leave out `products`
// for want of a price; nothing when every product had one.
void TellUnpricedCosts(const QStringList& products);
