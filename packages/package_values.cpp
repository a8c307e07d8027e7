#include "packages/package_values.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "common/message_box.h"
#include "platform/jet/error.h"

namespace packages {

namespace {

// Whether the text, blanks passed over as ReadNumber does, begins with a decimal number.
bool StartsWithNumber(const QString& text, bool commaIsPoint) {
    QString compact = text;
    compact.remove(QChar(u' ')).remove(QChar(u'\t')).remove(QChar(u'\n')).remove(QChar(u'\r'));
    qsizetype i = 0;
    if (i < compact.size() && (compact[i] == u'+' || compact[i] == u'-')) {
        ++i;
    }
    if (i < compact.size() && (compact[i] == u'.' || (commaIsPoint && compact[i] == u','))) {
        ++i;
    }
    return i < compact.size() && compact[i] >= u'0' && compact[i] <= u'9';
}

// Whether a column of `type` holds the value's size (a whole-number column's after rounding;
// PackageNumber refuses a fraction there apart).
bool Holds(jet::DataType type, double value) {
    const auto within = [value](double low, double high) {
        return value > low - 0.5 && value < high + 0.5;
    };
    switch (type) {
        case jet::dbByte:
            return within(0, 255);
        case jet::dbInteger:
            return within(std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max());
        case jet::dbLong:
            return within(std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
        case jet::dbSingle:
            return std::fabs(value) <= std::numeric_limits<float>::max();
        case jet::dbCurrency:
            return std::fabs(value) <= 922337203685477.5807;
        default:
            return std::isfinite(value);
    }
}

}  // namespace

PackageRefusal::PackageRefusal(XmlError error)
    : error_(std::move(error)), what_(error_.reason.toUtf8()) {}

const char* PackageRefusal::what() const noexcept {
    return what_.constData();
}

void RefuseElement(const pugi::xml_node& element, const QString& text, const QString& why,
                   int code) {
    XmlError error;
    error.code = code;
    error.reason = QStringLiteral("Элемент «%1», значение «%2»: %3")
                       .arg(ElementPath(element), ui::Echoed(text.trimmed()), why);
    throw PackageRefusal(error);
}

double PackageNumber(const pugi::xml_node& element, jet::DataType type, bool commaIsPoint) {
    const QString text = Text(element);
    if (text.trimmed().isEmpty()) {
        return 0;
    }
    if (!StartsWithNumber(text, commaIsPoint)) {
        RefuseElement(element, text, QStringLiteral("это не число."));
    }
    double value = 0;
    try {
        value = ReadNumber(text, commaIsPoint);
    } catch (const jet::Error& error) {
        // A number past the range of a double is an overflow of the reader.
        if (error.number() != jet::kOverflow) {
            throw;
        }
        RefuseElement(element, text, QStringLiteral("число вне допустимого диапазона."));
    }
    if (!std::isfinite(value) || !Holds(type, value)) {
        RefuseElement(element, text, QStringLiteral("число вне допустимого диапазона."));
    }
    if (value < 0) {
        RefuseElement(element, text, QStringLiteral("отрицательное значение недопустимо."));
    }
    // A whole-number column would keep a fraction rounded (an output of 0,4 g as none at all).
    if ((type == jet::dbByte || type == jet::dbInteger || type == jet::dbLong) &&
        value != std::floor(value)) {
        RefuseElement(element, text, QStringLiteral("допустимо только целое число."));
    }
    return value;
}

double PackageFigure(const pugi::xml_node& element, jet::DataType type, FigureKind kind) {
    const double value = PackageNumber(element, type);
    if (!FigureWithinBounds(kind, value)) {
        RefuseElement(element, Text(element),
                      QStringLiteral("число вне допустимого диапазона (") + FigureBoundsText(kind) +
                          QStringLiteral(")."));
    }
    return value;
}

QString PackageText(const pugi::xml_node& element, int size) {
    const QString text = Text(element);
    if (text.size() > size) {
        RefuseElement(element, text, QStringLiteral("текст длиннее %1 символов.").arg(size));
    }
    return text;
}

QString PackageName(const pugi::xml_node& element, LineBreaks lineBreaks) {
    const QString text = Text(element);
    if (HoldsUnseenCharacters(text, lineBreaks)) {
        RefuseElement(element, UnseenCharactersShown(text, lineBreaks),
                      QStringLiteral("текст содержит невидимые или управляющие символы."));
    }
    return text;
}

void PackageKeys::Add(const pugi::xml_node& element, const QString& key) {
    if (key.trimmed().isEmpty()) {
        return;
    }
    const QString folded = key.toCaseFolded();
    if (seen_.contains(folded)) {
        RefuseElement(element, key, QStringLiteral("повторяется в пакете."), kRepeatedKey);
    }
    seen_.insert(folded);
}

}  // namespace packages
