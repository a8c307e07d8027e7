/*
 * Spells a sum of money in Russian words. The amount is first turned into a whole number of
 * kopecks and split by 100; the whole part is then worded in groups of three digits, from the
 * thousand millions down, each followed by the name of its order in the form its last digits call
 * for. Every helper returns text that already ends in a space, so the pieces are simply joined.
 * The overload without a currency reads the short name from the database and passes it on.
 */
#include "common/amount_in_words.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "common/query_helpers.h"

namespace {

// Every word ends in one space so that words can be appended one after another.
constexpr std::array<const char*, 20> kUnitsMasculine = {"",
                                                         "один ",
                                                         "два ",
                                                         "три ",
                                                         "четыре ",
                                                         "пять ",
                                                         "шесть ",
                                                         "семь ",
                                                         "восемь ",
                                                         "девять ",
                                                         "десять ",
                                                         "одиннадцать ",
                                                         "двенадцать ",
                                                         "тринадцать ",
                                                         "четырнадцать ",
                                                         "пятнадцать ",
                                                         "шестнадцать ",
                                                         "семнадцать ",
                                                         "восемнадцать ",
                                                         "девятнадцать "};
// Indexed by the tens digit; 0 and 1 stay blank because numbers below 20 come whole from the units
// table.
constexpr std::array<const char*, 10> kTens = {"",
                                               "",
                                               "двадцать ",
                                               "тридцать ",
                                               "сорок ",
                                               "пятьдесят ",
                                               "шестьдесят ",
                                               "семьдесят ",
                                               "восемьдесят ",
                                               "девяносто "};
constexpr std::array<const char*, 10> kHundreds = {
    "",         "сто ",      "двести ",  "триста ",    "четыреста ",
    "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};

// A group of three digits with the name of its order: the forms for one, for two to four and
// for five and more, and whether the group's number is feminine (тысяча).
struct Order {
    const char* one;
    const char* few;
    const char* many;
    bool feminine;
};

// Largest order first, in step with the divisor in WholeInWords, which starts at 10^9 and drops by
// 1000 per entry; a new order at the front needs a larger starting divisor too.
constexpr std::array<Order, 3> kOrders = {{
    {"миллиард ", "миллиарда ", "миллиардов ", false},
    {"миллион ", "миллиона ", "миллионов ", false},
    {"тысяча ", "тысячи ", "тысяч ", true},
}};

// Takes 0 to 999, since a larger group would index past the tables. 342 gives "триста сорок два ";
// 0 gives empty text, which lets 5000 end after "тысяч ".
QString GroupInWords(int group, bool feminine) {
    QString words = QString::fromUtf8(kHundreds[group / 100]);
    const int belowHundred = group % 100;
    int units = belowHundred;
    if (belowHundred >= 20) {
        words += QString::fromUtf8(kTens[belowHundred / 10]);
        units = belowHundred % 10;
    }
    // Only one and two change with gender. 21 leaves units at 1 and gives "двадцать одна ", while
    // 11 and 12 stay whole and are found in the table.
    if (feminine && units == 1) {
        words += QStringLiteral("одна ");
    } else if (feminine && units == 2) {
        words += QStringLiteral("две ");
    } else {
        words += QString::fromUtf8(kUnitsMasculine[units]);
    }
    return words;
}

const char* OrderForm(const Order& order, int group) {
    const int lastTwo = group % 100;
    const int last = group % 10;
    // Tested before the last digit, because 11 to 14 would otherwise take the wrong form: 111
    // gives "миллионов ", 121 gives "миллион ".
    if (lastTwo >= 11 && lastTwo <= 19) {
        return order.many;
    }
    if (last == 1) {
        return order.one;
    }
    if (last >= 2 && last <= 4) {
        return order.few;
    }
    return order.many;
}

QString WholeInWords(std::int64_t whole) {
    if (whole == 0) {
        return QStringLiteral("ноль ");
    }
    QString words;
    std::int64_t divisor = 1'000'000'000;
    for (const Order& order : kOrders) {
        // For 1234567 the divisors 10^6 and 10^3 give 1 and 234. An empty group is skipped
        // together with its order name, so 1000005 has no "тысяч ".
        const int group = static_cast<int>(whole / divisor % 1000);
        if (group > 0) {
            words +=
                GroupInWords(group, order.feminine) + QString::fromUtf8(OrderForm(order, group));
        }
        divisor /= 1000;
    }
    return words + GroupInWords(static_cast<int>(whole % 1000), false);
}

}  // namespace

QString AmountInWords(double amount, bool showKopecks, const QString& currencyShortName) {
    constexpr double kLimit = 1e12;
    // llround has no usable result for infinity or a value that is not a number, and the limit
    // keeps the product with 10000 far inside 64 bits.
    if (!std::isfinite(amount) || std::fabs(amount) >= kLimit) {
        return {};
    }
    // Money is held with four decimals, as the document totals are; rounding those to kopecks
    // half away from zero keeps 12.995 from reading as 12.99 through binary noise.
    const std::int64_t tenThousandths = std::llround(std::fabs(amount) * 10000.0);
    // 12.995 is held as 129950; adding 50 and dividing by 100 gives 1300 kopecks, thus 13 and 00.
    const std::int64_t kopecksTotal = (tenThousandths + 50) / 100;
    const std::int64_t whole = kopecksTotal / 100;
    const int kopecks = static_cast<int>(kopecksTotal % 100);

    QString words = WholeInWords(whole);
    // An amount that rounds to nothing gets no minus: -0.004 becomes 40, then 90 / 100 = 0
    // kopecks.
    if (amount < 0 && kopecksTotal > 0) {
        words = QStringLiteral("минус ") + words;
    }
    words += currencyShortName + QLatin1Char(' ');
    if (kopecks != 0 || showKopecks) {
        words += QStringLiteral("%1").arg(kopecks, 2, 10, QLatin1Char('0'));
        if (currencyShortName == QStringLiteral("руб.")) {
            words += QStringLiteral(" коп.");
        }
    }
    // Done last, so that the capital falls on "минус" when there is one.
    words[0] = words[0].toUpper();
    return words;
}

QString AmountInWords(double amount, bool showKopecks) {
    const QString currency = LookupValue(QStringLiteral("select * from valuta where status=-1"),
                                         QStringLiteral("shnamev"))
                                 .toString();
    return AmountInWords(amount, showKopecks, currency);
}
