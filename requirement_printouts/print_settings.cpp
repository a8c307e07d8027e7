/*
 * Turns the user's stored texts into print settings and back. Reads go through Stored, which keeps
 * a missing key apart from an empty text, and the functions built on it decide what the two mean.
 * Nothing is kept here between calls. ReadLayoutSettings and LargestChosenFontSize combine the
 * accessors for printing, while StoredPrintParams and StorePrintParams serve the dialog.
 */
#include "requirement_printouts/print_settings.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/setting_number.h"
#include "platform/settings/settings.h"

namespace {

// Values are already stored under these keys: changing one makes the user's setting read as
// missing.
constexpr const char* kDub = "Dub";
constexpr const char* kProdMT = "ProdMT";
constexpr const char* kGroupMT = "GroupMT";
constexpr const char* kMinGr = "MinGr";
constexpr const char* kSortShif = "SortShif";
constexpr const char* kChOdin = "ChOdin";
constexpr const char* kSchrif = "Schrif";
constexpr const char* kSchrif1 = "Schrif1";
constexpr const char* kSchrif2 = "Schrif2";

// The stored text, nothing when the key is missing.
std::optional<QString> Stored(const char* key) {
    const QVariant value =
        settings::ReadSetting(QLatin1String(settings::kUserSection), QLatin1String(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

// The text taken as a whole number; nothing for an empty or non-numeric text.
std::optional<int> WholeNumber(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const int number = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A check box's state from its key: 0 or 1 as stored, else `initial`.
int BoxState(const char* key, int initial) {
    const std::optional<int> number = WholeNumber(Stored(key));
    return number && (*number == 0 || *number == 1) ? *number : initial;
}

// A box read "with an empty default": missing or empty clears it.
int ClearedUnlessStored(const char* key, int current) {
    // `current` matters only for a non-empty text other than 0 or 1: with `current` 1, a missing
    // key gives 0, "0" gives 0 and "7" gives 1.
    const std::optional<QString> text = Stored(key);
    if (!text || text->isEmpty()) {
        return 0;
    }
    return BoxState(key, current);
}

bool Write(const char* key, const QString& text) {
    return settings::WriteSetting(QLatin1String(settings::kUserSection), QLatin1String(key), text);
}

// Any non-zero state is written as 1, because BoxState accepts nothing but 0 and 1 on reading.
QString Flag(int box) {
    return box != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

bool HeadingRepeatedOnEachPage() {
    return BoxState(kDub, 1) != 0;
}

bool ProductNamesInHeading() {
    return BoxState(kProdMT, 0) != 0;
}

int DishGroupingSetting() {
    return WholeNumber(Stored(kGroupMT)).value_or(0);
}

bool ColumnsMinimized() {
    return BoxState(kMinGr, 0) != 0;
}

bool ProductsSortedByCode() {
    return WholeNumber(Stored(kSortShif)) == 1;
}

bool PortionQuantityPrinted() {
    const std::optional<QString> text = Stored(kChOdin);
    if (!text) {
        return true;
    }
    return SettingNumber(*text).value_or(0) != 0;
}

QString GeneralFontSize() {
    // The default covers a missing key only; a text stored empty comes back empty, and a caller
    // that needs a size must replace it as StoredPrintParams does.
    return Stored(kSchrif).value_or(QStringLiteral("8"));
}

QString AllPortionsFontSize() {
    return Stored(kSchrif1).value_or(QString());
}

QString TotalsFontSize(const QString& fallback) {
    return Stored(kSchrif2).value_or(fallback);
}

PrintParams StoredPrintParams(bool compact) {
    PrintParams params;
    params.dub = BoxState(kDub, 1);
    if (!compact) {
        params.prodMT = ClearedUnlessStored(kProdMT, 0);
        // The names in the heading leave no room for the heading on every page and need
        // the minimal columns; the stored MinGr is read after, as the dialog reads it.
        if (params.prodMT == 1) {
            // Overrides the Dub value read above, so this block must stay after that read.
            params.dub = 0;
            params.minGr = 1;
        }
        params.groupMT = ClearedUnlessStored(kGroupMT, 0);
        params.minGr = ClearedUnlessStored(kMinGr, params.minGr);
        params.sortShif = ClearedUnlessStored(kSortShif, 0);
    }
    const QString general = GeneralFontSize();
    params.schrif = general.isEmpty() ? QStringLiteral("8") : general;
    const QString allPortions = AllPortionsFontSize();
    params.schrif1 = allPortions.isEmpty() ? QStringLiteral("10") : allPortions;
    // The two defaults differ: a missing key gives 8, which is not empty and stays, while a text
    // stored empty becomes 12.
    const QString totals = TotalsFontSize(QStringLiteral("8"));
    params.schrif2 = totals.isEmpty() ? QStringLiteral("12") : totals;
    return params;
}

bool StorePrintParams(const PrintParams& params, bool compact) {
    bool written = Write(kDub, Flag(params.dub));
    if (!compact) {
        // Write stands left of && so that it runs even after an earlier failure; the other way
        // round, one failed key would keep the rest from being written.
        written = Write(kProdMT, Flag(params.prodMT)) && written;
        written = Write(kGroupMT, Flag(params.groupMT)) && written;
        written = Write(kMinGr, Flag(params.minGr)) && written;
        written = Write(kSortShif, Flag(params.sortShif)) && written;
    }
    written = Write(kSchrif, params.schrif) && written;
    written = Write(kSchrif1, params.schrif1) && written;
    written = Write(kSchrif2, params.schrif2) && written;
    return written;
}

QString StepFontSize(const QString& text, bool up) {
    const QString current = text.isEmpty() ? QStringLiteral("3") : text;
    if (current == (up ? QLatin1String("25") : QLatin1String("3"))) {
        return current;
    }
    const double size =
        SettingNumber(QString(current).replace(QLatin1Char(','), QLatin1Char('.'))).value_or(0);
    // The g format drops trailing zeros: "7,5" stepped up becomes "8", and the next click gives
    // "8,5".
    return QString::number(size + (up ? 0.5 : -0.5), 'g', 15)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

double FontSizePoints(const QString& size) {
    return QString(size).replace(u',', u'.').toDouble();
}

double ChosenTablePoints(double general, double quantities, double totals) {
    double smallest = 0.0;
    for (const double size : {general, quantities, totals}) {
        // A 0 in `smallest` means none found yet, so sizes 8, 0 and 11 give 8, and three zeros
        // give 0.
        if (size > 0.0 && (smallest == 0.0 || size < smallest)) {
            smallest = size;
        }
    }
    return smallest;
}

LayoutSettings ReadLayoutSettings(const QString& totalsFallback) {
    // The values are matched to the fields by position, and swapping two of the bools would still
    // compile.
    return LayoutSettings{
        GeneralFontSize(),        AllPortionsFontSize(),      TotalsFontSize(totalsFallback),
        PortionQuantityPrinted(), DishGroupingSetting() != 0, ProductsSortedByCode()};
}

ChosenFontSize LargestChosenFontSize() {
    // The order must follow kFontSizeCaptions, as one index picks both the size and its caption.
    const QString sizes[] = {GeneralFontSize(), AllPortionsFontSize(),
                             TotalsFontSize(QStringLiteral("8"))};
    std::size_t largest = 0;
    for (std::size_t k = 1; k < std::size(sizes); ++k) {
        // Strictly larger, so a tie keeps the earlier size: 8, 10 and 10 name the second.
        if (FontSizePoints(sizes[k]) > FontSizePoints(sizes[largest])) {
            largest = k;
        }
    }
    return {QString::fromUtf8(kFontSizeCaptions[largest]), sizes[largest]};
}
