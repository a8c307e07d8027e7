#pragma once

#include <QSet>
#include <QString>
#include <exception>
#include <pugixml.hpp>

#include "common/figure_bounds.h"
#include "common/unseen_characters.h"
#include "packages/xml_package.h"
#include "platform/jet/types.h"

// The checked reading of package values. A value its column cannot hold, a negative one where
// the data cannot be negative, or a key a package repeats refuses the whole package: the
// import is undone and the file, the element and the value are named to the user.
namespace packages {

class PackageRefusal : public std::exception {
public:
    explicit PackageRefusal(XmlError error);
    const XmlError& error() const { return error_; }
    const char* what() const noexcept override;

private:
    XmlError error_;
    QByteArray what_;
};

// "элемент «<path>», значение «<text>»: <why>" as a refusal of the package.
[[noreturn]] void RefuseElement(const pugi::xml_node& element, const QString& text,
                                const QString& why, int code = kRefusedValue);

// The number of a package element for a column of `type` (a number type): the element's
// text read as ReadNumber reads it, 0 when the text is blank. A text that starts with no
// number ("NaN", "Infinity"), a number the column cannot hold ("1e309", a whole-number column
// past its range or given a fraction) or a negative number refuses the package: every number of a package is an
// energy, a nutrient, a quantity, a weight, an output, a price, a time, a share or a code.
double PackageNumber(const pugi::xml_node& element, jet::DataType type, bool commaIsPoint = true);

// PackageNumber of a figure of `kind` (a percentage, grams): a number out of the kind's range
// refuses the package as well.
double PackageFigure(const pugi::xml_node& element, jet::DataType type, FigureKind kind);

// The text of a package element for a text column of `size` characters; a longer text refuses
// the package.
QString PackageText(const pugi::xml_node& element, int size);

// An element's text that a name or note keeps: refused when it holds a character nobody sees
// (a control, a bidirectional override), which would be stored unseen or turn the text around
// on screen. A note of several lines keeps its line breaks.
QString PackageName(const pugi::xml_node& element, LineBreaks lineBreaks = LineBreaks::Refused);

// The keys of one list of a package, letter case ignored as the database compares names. A
// key met a second time refuses the package; blank keys are passed over.
class PackageKeys {
public:
    void Add(const pugi::xml_node& element, const QString& key);

private:
    QSet<QString> seen_;
};

}  // namespace packages
