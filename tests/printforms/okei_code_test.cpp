#include <gtest/gtest.h>

#include "printforms/okei_code.h"

namespace {

TEST(OkeiCodeTest, KnownUnitNamesInAnyCaseAndWithADotOthersNone) {
    const struct {
        const char* unit;
        const char* code;
    } cases[] = {{"кг", "166"},  {"КГ.", "166"}, {" г ", "163"}, {"Л", "112"}, {"мл.", "111"},
                 {"шт.", "796"}, {"гр", ""},     {"пачка", ""},  {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(OkeiCode(QString::fromUtf8(c.unit)), QString::fromUtf8(c.code)) << c.unit;
    }
}

}  // namespace
