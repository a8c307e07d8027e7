#include "common/unseen_characters.h"

#include <gtest/gtest.h>

namespace {

// Every control and bidirectional control a name may not hold, at the start, inside and at the
// end of a name; the characters a Russian name does use pass.
TEST(UnseenCharactersTest, ControlsAndBidirectionalControlsAreFoundAnywhere) {
    const char16_t refused[] = {0x0000, 0x0009, 0x000A, 0x000D, 0x001B, 0x001F, 0x007F, 0x0080,
                                0x0085, 0x009F, 0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                                0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
    for (const char16_t c : refused) {
        const QString mark(QChar{c});
        for (const QString& name : {mark + "Дрожжи", "Дрожжи " + mark + "3,2%", "Дрожжи" + mark}) {
            EXPECT_TRUE(HoldsUnseenCharacters(name)) << std::hex << int(c);
        }
    }
    for (const QString& name :
         {QStringLiteral("Дрожжи 3,2%"), QStringLiteral("Ёрш «Речной» №1 — 0,5 кг"),
          QStringLiteral("Сыр\u00a0твердый"), QStringLiteral("Soup's \"day\" (ß)")}) {
        EXPECT_FALSE(HoldsUnseenCharacters(name)) << name.toStdString();
    }
    // A text of several lines keeps its line breaks and tabs, but no other control.
    EXPECT_FALSE(HoldsUnseenCharacters("Варить\r\n\t20 минут", LineBreaks::Allowed));
    EXPECT_TRUE(HoldsUnseenCharacters("Варить\u202e20 минут", LineBreaks::Allowed));
    EXPECT_TRUE(HoldsUnseenCharacters(QStringLiteral("Варить\u000b20"), LineBreaks::Allowed));
}

// The refusal names the field in the words of any wrong value, and echoes the text with each
// unseen character made visible, so the message does not read reversed itself.
TEST(UnseenCharactersTest, MessageNamesTheFieldAndShowsWhereTheCharacterStands) {
    EXPECT_EQ(UnseenCharactersMessage(QStringLiteral("Дрожжи \u202e3,2%"), "Наименование"),
              QStringLiteral("Значение \"Дрожжи \ufffd3,2%\" поля \"Наименование\" не корректно. "
                             "Измените введенное значение."));
}

}  // namespace
