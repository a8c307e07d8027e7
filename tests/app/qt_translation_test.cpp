#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/qt_translation.h"
#include "common/message_box.h"
#include "common/screen_presenter.h"

namespace {

// A question on the screen speaks Russian in its buttons as well as its text, and carries the
// program's title although Qt knows the program only by its key "nutricon".
TEST(QtTranslation, AQuestionBoxOnTheScreenSaysДаAndНет) {
    ASSERT_EQ(QApplication::applicationName(), "nutricon");
    ASSERT_TRUE(InstallQtTranslation());
    const ui::ScopedPresenter screen(ui::ScreenPresenter());
    QStringList buttons;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text().remove(QLatin1Char('&'));
        }
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::MsgBox("Пересчитать?", ui::Icon::Question, ui::Buttons::YesNoCancel),
              ui::Answer::No);
    EXPECT_EQ(title, "Нутрикон");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет", "Отмена"}));
}

}  // namespace
