/*
 * Checks the conversion of text to KOI8-R bytes, including the plain characters put in place of
 * those the encoding is not given.
 */
#include "platform/net/koi8r.h"

#include <gtest/gtest.h>

namespace {

TEST(Koi8rTest, RussianLettersAndStandIns) {
    // The emoji is two UTF-16 units in the QString, yet it must give one question mark.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("Привет, мир!"), QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2!")},
        {QStringLiteral("ЁёЪъЯя"), QByteArray("\xB3\xA3\xFF\xDF\xF1\xD1")},
        {QStringLiteral("№ 5 «a» – b — „c“ ”"), QByteArray("N 5 \"a\" - b - \"c\" \"")},
        {QStringLiteral("€ ü \U0001F600."), QByteArray("? ? ?.")},
        {QStringLiteral("a\r\nb"), QByteArray("a\r\nb")},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(net::ToKoi8r(text), bytes) << text.toStdString();
    }
}

}  // namespace
