#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/jet/utf8_text.h"

namespace jet {
namespace {

// Whatever SQLite hands over, the direct decoder and Qt's read the same text: well-formed
// letters of every length, ill-formed and cut-off sequences, a byte order mark, NULs inside.
TEST(Utf8TextTest, ReadsBytesAsQtDoes) {
    const QByteArray cases[] = {
        "",
        "Plain ASCII 123",
        "Мука пшеничная В/С, ТУ 9293-005",
        "ёЁ ъЪ Ӏ é ß",
        "€ ₽ № ≈ 中文 \xEF\xBF\xBD",
        "\xEF\xBF\xBF \xEF\xBF\xBE \xEF\xB7\x90",         // noncharacters
        "\xEF\xBB\xBFтекст за меткой порядка",           // byte order mark
        "смайлик \xF0\x9F\x98\x80 и \xF4\x8F\xBF\xBF",     // four bytes: surrogate pairs
        "\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF",         // overlong forms
        "\xED\xA0\x80\xED\xB0\x80",                       // encoded surrogates
        // Two-byte letters read in pairs: the lowest and highest leads, an overlong lead in
        // the first or second place, a lead without its continuation inside a pair.
        "\xC2\x80\xDF\xBF\xD0\xB0\xD1\x8F",
        "\xC1\xBF\xD0\xB0 \xD0\xB0\xC0\x80",
        "\xD0\xD0\xB0\xB0 \xD0\xB0\xD0" "a",
        "обрыв \xD0",                                     // cut off at the end
        "обрыв \xE2\x82 внутри",
        "\x80\xBF лишние продолжения",
        "\xF5\x80\x80\x80 \xFE\xFF",
        QByteArray("ноль\0внутри", 21),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(TextFromUtf8(bytes.constData(), bytes.size()), QString::fromUtf8(bytes));
    }
}

}  // namespace
}  // namespace jet
