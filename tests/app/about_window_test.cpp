#include <QLabel>

#include "app/frm_about.h"
#include "common/message_box.h"
#include "tests/support/test_environment.h"

class AboutWindowTest : public ProgramFolderTest {};

TEST_F(AboutWindowTest, ShowsTheVersionAndSaysWhenNoSystemInformationProgramIsThere) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "О программе");
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Версия 13.0.8");
    EXPECT_TRUE(about.findChild<QLabel*>("lblDescription")->text().startsWith("Программа для"));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", scratchPath("empty").toUtf8());
    ui::RecordingPresenter presenter;
    {
        ui::ScopedPresenter scoped(presenter);
        about.StartSysInfo();
    }
    qputenv("PATH", path);
    EXPECT_EQ(presenter.texts(), QStringList{"System Information Is Unavailable At This Time"});
}
