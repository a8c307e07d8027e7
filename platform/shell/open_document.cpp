#include "platform/shell/open_document.h"

#include <QDir>
#include <QProcess>
#include <QUrl>

namespace shell {
namespace {

bool& OpeningEnabled() {
    static bool enabled = true;
    return enabled;
}

OpenWatcher& Watcher() {
    static OpenWatcher watcher;
    return watcher;
}

OpenFailureHandler& FailureHandler() {
    static OpenFailureHandler handler;
    return handler;
}

void TellFailure(const QString& shown, const QString& reason) {
    if (FailureHandler()) {
        FailureHandler()(QStringLiteral("Не удалось открыть «%1»: %2").arg(shown, reason));
    } else {
        qWarning("Could not open %s: %s", qUtf8Printable(shown), qUtf8Printable(reason));
    }
}

// What xdg-open's exit code says went wrong.
QString ExitReason(int code) {
    switch (code) {
        case 2:
            return QStringLiteral("файл не найден.");
        case 3:
            return QStringLiteral(
                "на компьютере нет программы для файлов этого типа (браузера, офисного пакета или "
                "программы просмотра). Установите ее или откройте файл вручную.");
        default:
            return QStringLiteral("программа для файлов этого типа сообщила об ошибке (код %1). "
                                  "Откройте файл вручную.")
                .arg(code);
    }
}

// Hands the target to xdg-open, as the desktop's own opening does, but keeps watching it: when
// no program takes the file the launcher still starts, and only its exit code tells.
bool LaunchWithDesktop(const QString& target, const QString& shown) {
    // No parent: a program xdg-open keeps in the foreground outlives this one.
    auto* launcher = new QProcess;
    launcher->setProgram(QStringLiteral("xdg-open"));
    launcher->setArguments({target});
    // A program run in the foreground must never wait on a pipe nobody reads.
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, shown](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code != 0) {
                             TellFailure(shown, ExitReason(code));
                         }
                         launcher->deleteLater();
                     });
    launcher->start();
    if (!launcher->waitForStarted()) {
        // Told by the caller, as any opening that returns false.
        qWarning("xdg-open could not start: %s", qUtf8Printable(launcher->errorString()));
        delete launcher;
        return false;
    }
    return true;
}

}  // namespace

bool OpenDocument(const QString& path) {
    if (Watcher()) {
        return Watcher()(path);
    }
    // A plain path: xdg-open takes it as it is, blanks and Cyrillic included.
    return OpeningEnabled() && LaunchWithDesktop(path, QDir::toNativeSeparators(path));
}

bool OpenWebPage(const QString& url) {
    if (Watcher()) {
        return Watcher()(url);
    }
    return OpeningEnabled() && LaunchWithDesktop(QUrl(url).toString(QUrl::FullyEncoded), url);
}

void SetDesktopOpeningEnabled(bool enabled) { OpeningEnabled() = enabled; }
bool DesktopOpeningEnabled() { return OpeningEnabled(); }

void SetOpenWatcher(OpenWatcher watcher) {
    Watcher() = std::move(watcher);
}

void SetOpenFailureHandler(OpenFailureHandler handler) {
    FailureHandler() = std::move(handler);
}

}  // namespace shell
