/*
 * Checks the texts of the about window, then the message its system button brings up. Widgets are
 * found by object name, and a recording presenter is installed just for the click, so the message
 * can be read back field by field and line by line.
 */
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include "app/frm_about.h"
#include "common/message_box.h"
#include "tests/support/test_environment.h"

class AboutWindowTest : public ProgramFolderTest {};

TEST_F(AboutWindowTest, ShowsTheVersionAndTellsTheSystemInRussian) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "О программе");
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Версия 13.0.8");
    EXPECT_TRUE(about.findChild<QLabel*>("lblDescription")->text().startsWith("Программа для"));

    auto* button = about.findChild<QPushButton*>("cmdSysInfo");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Сведения о системе...");
    ui::RecordingPresenter presenter;
    {
        ui::ScopedPresenter scoped(presenter);
        button->click();
    }
    ASSERT_EQ(presenter.messages().size(), 1u);
    const ui::Message& shown = presenter.messages()[0];
    EXPECT_EQ(shown.title, "Сведения о системе");
    EXPECT_EQ(shown.icon, ui::Icon::Information);
    const QStringList lines = shown.text.split('\n');
    // Stops here on any other count, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Нутрикон, версия 13.0.8");
    EXPECT_EQ(lines[1], QStringLiteral("Библиотека Qt: версия ") + qVersion());
    EXPECT_EQ(lines[2], "Операционная система: " + QSysInfo::prettyProductName());
    // Only the start is compared, so this line may carry more text after the kernel version.
    EXPECT_TRUE(lines[3].startsWith("Версия ядра: " + QSysInfo::kernelVersion()))
        << lines[3].toStdString();
}
