#include "common/window_caption.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

// A window is named by its title as the user reads it: neither Qt's placeholder of the unsaved
// mark nor the " *" a document writes into its own title.
TEST(WindowCaptionTest, TheUnsavedMarkIsLeftOut) {
    const struct {
        const char* title;
        const char* caption;
    } cases[] = {
        {"Технологическая карта: Пюре[*]", "Технологическая карта: Пюре"},
        {"Приход: 2 *", "Приход: 2"},
        {"Приход: 2", "Приход: 2"},
        {"Карта [*][*]x[*]", "Карта [*]x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QWidget window;
        window.setWindowTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(CaptionWithoutMark(window), QString::fromUtf8(c.caption));
    }
}

}  // namespace
