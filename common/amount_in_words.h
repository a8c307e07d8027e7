#pragma once

#include <QString>

// A sum of money in Russian words for printed documents: the whole part in words, the
// currency's short name and the kopecks as two digits, for example
// "Двадцать один руб. 50 коп.". The amount is rounded to kopecks first (12.995 gives
// "Тринадцать руб. 00 коп."). The kopecks are written whenever they are not zero or
// `showKopecks` is set, followed by " коп." only when the currency is "руб.". A negative
// amount reads "Минус …"; an amount of a trillion or more has no words and gives "".
QString AmountInWords(double amount, bool showKopecks, const QString& currencyShortName);

// The same with the short name of the main currency of the working database (the `valuta` row
// whose status is -1); without such a row the name is empty.
QString AmountInWords(double amount, bool showKopecks);
