/*
 * Starts a remote access tool or opens the web pages that go with it. RunRemoteTool looks for an
 * executable at the configured path and then at the download path; if neither passes, it offers a
 * download, which reaches its final place only after its checksum matches the one in the settings.
 * The notice shown before a start or before the access page can be switched off, and that choice
 * is kept in the settings. Addresses, contacts and the checksum come from the service settings.
 */
#include "services/remote_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/application_title.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/remote_download.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/shell/durable_file.h"
#include "platform/shell/open_document.h"
#include "platform/shell/run_program.h"
#include "services/service_settings.h"

namespace services {
namespace {

// The stored sense is the reverse of RemoteNoticeWanted: "True" under this key means that the
// notice is no longer shown.
const QString kNoticeKey = QStringLiteral("УдаленДоступСооб");

// "по бесплатному телефону X или e-mail: Y" of what the settings give.
QString ContactText() {
    const QString phone = SupportPhone();
    const QString mail = SupportEmail();
    QString text;
    if (!phone.isEmpty()) {
        text += QStringLiteral(" по бесплатному телефону ") + phone;
    }
    if (!mail.isEmpty()) {
        // The joining word depends on whether a phone came first: with mail alone the text is " по
        // e-mail: Y". It begins with a space because it is appended to the lead, and it is empty
        // when neither contact is set.
        text += (phone.isEmpty() ? QStringLiteral(" по") : QStringLiteral(" или")) +
                QStringLiteral(" e-mail: ") + mail;
    }
    return text;
}

// Shows the notice unless the user switched it off; a No switches it off for good.
void ShowNotice(const QString& lead) {
    // A stored value that cannot be read gives no answer, and value_or turns that into not showing
    // the notice.
    if (RemoteNoticeWanted().value_or(false)) {
        const QString text =
            lead + ContactText() + QStringLiteral("\r\n\r\nПоказывать это сообщение в дальнейшем?");
        if (ui::MsgBox(text, ui::Icon::Information, ui::Buttons::YesNo) == ui::Answer::No) {
            settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection), kNoticeKey,
                                   QStringLiteral("True"));
        }
    }
}

void StartTool(const QString& path) {
    // The lead's first letter is a Latin C, as the notice has always been written.
    ShowNotice(
        QStringLiteral("Cообщите нам название программы и данные для подключения к "
                       "Вашему компьютеру"));
    shell::StartProgram(path, {});
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Запуск программы удаленного доступа..."));
}

// The tool's folder in the program folder, made for the owner alone; false when a folder of
// that name cannot be had (a file or a link stands there, or it cannot be made).
bool PrepareToolFolder(const QString& folder) {
    const QFileInfo info(folder);
    // exists() follows links, so a link whose target is gone looks absent; isSymLink() is what
    // catches it before mkdir.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        return false;
    }
    // mkdir makes the last level only, so the program folder has to exist already.
    if (!info.exists() && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        return false;
    }
    // The umask can take bits away from mkdir's mode, and a folder that already stood there may
    // have wider rights; chmod brings both to exactly 0700.
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

// Downloads the tool beside its final place, and moves it there only once its checksum is the
// pinned one. Each failure is told.
bool DownloadTool(const QString& target) {
    const QString url = RemoteToolUrl();
    const QString pinned = RemoteToolSha256();
    const QString partial = shell::TemporaryPathBeside(target);
    // If the folder cannot be had, the second operand is not evaluated and nothing is downloaded.
    // Removing a partial file that was never created does no harm.
    if (!PrepareToolFolder(QFileInfo(target).path()) || !DownloadRemoteHelp(url, partial)) {
        QFile::remove(partial);
        ui::MsgBox(QStringLiteral("Не удалось скачать программу удаленного доступа."),
                   ui::Icon::Warning);
        return false;
    }
    // The comparison is exact and FileSha256 returns lower-case hex, so the pinned value must have
    // that form. An unreadable file gives an empty string, which cannot match because
    // RunRemoteTool calls this only with a non-empty checksum.
    if (FileSha256(partial) != pinned) {
        QFile::remove(partial);
        ui::MsgBox(QStringLiteral("Загруженный файл не прошел проверку и удален."),
                   ui::Icon::Warning);
        return false;
    }
    QString error;
    // The rights are set under the temporary name, so the file is already executable when it
    // appears at target. Owner-only rights also satisfy IsSafeExecutable on the next run.
    if (!QFile::setPermissions(
            partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
        !shell::MoveIntoPlace(partial, target, shell::Replace::Yes, error)) {
        QFile::remove(partial);
        ui::MsgBox(QStringLiteral("Не удалось скачать программу удаленного доступа."),
                   ui::Icon::Warning);
        return false;
    }
    return true;
}

}  // namespace

// The name serves as a folder name, so the title loses its colons: "A: B" becomes "A B".
QString ProductFolderName() {
    return QString(kApplicationTitle).remove(u':');
}

QString DownloadedToolPath() {
    return settings::ProgramPath(ProductFolderName() + QStringLiteral("/anydesk"));
}

// stat follows links, so the file a link leads to is the one judged. It must be a regular file,
// executable by its owner and not writable by group or others: mode 0755 passes, 0775 does not.
// access then asks whether the current user may run it.
bool IsSafeExecutable(const QString& path) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    return !path.isEmpty() && ::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & S_IXUSR) != 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           ::access(name.constData(), X_OK) == 0;
}

// The file is hashed as a stream, without loading it whole. A file that cannot be opened or read
// gives an empty string, otherwise the result is 64 hex digits.
QString FileSha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return {};
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Three outcomes: an empty value, "False" or a number equal to 0 means show, "True" or another
// number such as -1 means do not show, and any other text gives no value.
std::optional<bool> RemoteNoticeWanted() {
    const QString stored =
        settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection), kNoticeKey)
            .trimmed();
    if (stored.isEmpty() || stored.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (stored.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool number = false;
    const double value = stored.toDouble(&number);
    return number ? std::optional<bool>(value == 0) : std::nullopt;
}

void RunRemoteTool() {
    // The configured path has precedence over the downloaded copy, and the first one that passes
    // is started. An empty configured path fails the test and is simply passed over.
    for (const QString& path : {RemoteToolPath(), DownloadedToolPath()}) {
        if (IsSafeExecutable(path)) {
            StartTool(path);
            return;
        }
    }
    if (ui::MsgBox(QStringLiteral("К сожалению, программа для удаленного доступа не найдена. "
                                  "Скачать с официального сайта и запустить программу AnyDesk?"),
                   ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    // Both values are needed: without the address there is nothing to fetch, and without the
    // checksum DownloadTool has nothing to compare with.
    if (RemoteToolUrl().isEmpty() || RemoteToolSha256().isEmpty()) {
        // Without a pinned download the user fetches the tool from its own page.
        if (RequireSetting(RemoteToolPage(), kRemoteToolPageKey)) {
            shell::OpenWebPage(RemoteToolPage());
        }
        return;
    }
    const QString target = DownloadedToolPath();
    // On failure DownloadTool has already told the user, so nothing more is said here.
    if (DownloadTool(target)) {
        StartTool(target);
    }
}

void OpenRemoteAccessPage() {
    const QString page = RemoteAccessPage();
    // Checked ahead of the notice, so the user is not told to download a tool when there is no
    // page to open.
    if (!RequireSetting(page, kRemoteAccessPageKey)) {
        return;
    }
    ShowNotice(
        QStringLiteral("Скачайте с официального сайта программу для удаленного доступа, "
                       "после сообщите нам название программы и данные для подключения "
                       "к Вашему компьютеру"));
    shell::OpenWebPage(page);
}

void OpenRemoteHelpPage() {
    const QString page = RemoteHelpPage();
    if (RequireSetting(page, kRemoteHelpPageKey)) {
        shell::OpenWebPage(page);
    }
}

}  // namespace services
