#pragma once

#include <QByteArray>

#include "packages/xml_package.h"

namespace packages {

// The bytes of a package file as UTF-8 without a byte-order mark, read in the encoding its XML
// declaration names: UTF-8 (also when it names none), windows-1251 or KOI8-R. Any other
// encoding, a byte sequence invalid in the named one, or UTF-8 text declared as one of the
// single-byte encodings (it would read as garbled letters): false, with `error` telling why.
bool DecodePackageBytes(const QByteArray& bytes, QByteArray& utf8, XmlError& error);

}  // namespace packages
