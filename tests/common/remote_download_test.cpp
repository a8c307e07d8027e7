/*
 * Requests a file from a loopback address where the download must fail, then checks the false
 * result, the absent target file and the status text caught by a recording port.
 */
#include <QFileInfo>

#include "common/main_window_port.h"
#include "common/remote_download.h"
#include "tests/support/test_environment.h"

namespace {

class RecordingPort : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { status = text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    QString status;
};

class RemoteDownloadTest : public ProgramFolderTest {};

TEST_F(RemoteDownloadTest, TellsTheUserInTheStatusBarAndReportsAFailedDownload) {
    RecordingPort port;
    MainWindowPort* previous = SetMainWindowPort(&port);
    // Nothing listens on port 1 of the loopback address: the download fails at once.
    const QString target = scratchPath("tool.bin");
    EXPECT_FALSE(DownloadRemoteHelp("https://127.0.0.1:1/tool.bin", target));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(port.status, "Идет скачивание программы удаленного доступа...");
    // The port lives on this stack frame, so the earlier pointer goes back before it is destroyed.
    // The checks above are non-fatal, so a failed one still reaches this line.
    SetMainWindowPort(previous);
}

}  // namespace
