#pragma once

#include <QString>
#include <optional>

// The remote-access commands of the Service menu: start the remote-access tool, downloading it
// first when the machine lacks it, and open the pages on remote access in the desktop's browser.
// A downloaded program is kept only when its SHA-256 equals the one in the settings, and any
// program is started only from a regular executable file that group and others cannot change.
namespace services {

// The folder of the program folder that keeps a downloaded tool: the product name without ":".
QString ProductFolderName();
// Where a downloaded tool is kept.
QString DownloadedToolPath();

// A regular file (links followed) that its owner may run and group and others cannot write.
bool IsSafeExecutable(const QString& path);
// The SHA-256 of the file's content in lower-case hex; empty when the file cannot be read.
QString FileSha256(const QString& path);

// УдаленДоступСооб: whether the notice is to be shown; nothing when the stored text is no
// Boolean (the notice is then not shown).
std::optional<bool> RemoteNoticeWanted();

// "AnyDesk": the installed tool, else the downloaded copy; when neither is there, offers the
// download (or the tool's page when no download is configured). The notice comes before the
// start.
void RunRemoteTool();
// "AmmyyAdmin": the notice, then the page of the other tool.
void OpenRemoteAccessPage();
// "Открыть инструкцию": the instructions page, no notice.
void OpenRemoteHelpPage();

}  // namespace services
