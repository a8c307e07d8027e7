#include "common/help_openers.h"

#include <QApplication>
#include <QFile>
#include <QUrl>

#include "common/action_log.h"
#include "common/message_box.h"
#include "common/setting_number.h"
#include "common/update_service.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"

namespace {

constexpr int kManualQueryTimeoutSeconds = 15;

std::function<void()>& AssistantWindowOpener() {
    static std::function<void()> opener;
    return opener;
}

// The manual ships with the program as an HTML page and is installed into the program folder.
QString ManualFileName() {
    return QStringLiteral("Руководство пользователя.html");
}

// The service's answer to "getVersion" for this program: empty when it cannot be had.
QString AskManualSource(const QString& serviceAddress) {
    return AskUpdateService(serviceAddress, QStringLiteral("getVersion"),
                            kManualQueryTimeoutSeconds)
        .value_or(QString());
}

// The online manual lies on the service's own site.
QString OnlineManualAddress(const QString& serviceAddress) {
    QUrl url(serviceAddress);
    url.setPath(QStringLiteral("/docs/nutk/index.html"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString();
}

}  // namespace

void OpenUserManual() {
    LogAction(QStringLiteral("Открытие руководства"));
    const QString service = UpdateServiceAddress();
    if (!service.isEmpty()) {
        const QString answer = AskManualSource(service);
        if (!answer.trimmed().isEmpty() && !answer.startsWith(QStringLiteral("N ")) &&
            !answer.startsWith(QStringLiteral("N|"))) {
            shell::OpenWebPage(OnlineManualAddress(service));
            return;
        }
    }

    LogAction(QStringLiteral("Открытие руководства"));
    const QString manual = settings::ProgramPath(ManualFileName());
    if (QFile::exists(manual)) {
        if (!shell::OpenDocument(manual)) {
            ui::MsgBox(
                QStringLiteral("Не удается открыть Руководство пользователя. Откройте файл ") +
                manual + QStringLiteral(" в браузере."));
        }
        return;
    }
    ui::MsgBox(QStringLiteral("Руководство пользователя не найдено. Оно должно находиться в "
                              "папке программы в файле: ") +
                   manual,
               ui::Icon::Warning);
}

void OpenAssistant(bool forced) {
    const QString section = QString::fromLatin1(settings::kUserSection);
    const QString key = QStringLiteral("IsOurHelp");
    QString choice = settings::ReadSettingText(section, key);
    if (choice.isEmpty()) {
        choice = QStringLiteral("1");
        settings::WriteSetting(section, key, choice);
    }
    const bool enabled = SettingNumber(QStringLiteral("0") + choice).value_or(1) > 0;
    if (!forced && !enabled) {
        return;
    }

    const QString page = settings::ProgramPath(QStringLiteral("Помощник/index.htm"));
    if (QFile::exists(page)) {
        LogAction(QStringLiteral("Открытие помощника"));
        if (AssistantWindowOpener()) {
            AssistantWindowOpener()();
        }
        return;
    }
    if (forced) {
        ui::MsgBox(QStringLiteral("Файл страницы Помощника не найден. Он должен находится в "
                                  "папке программы в файле: ") +
                       page +
                       QStringLiteral(" Вы можете воспользоваться руководством пользователя "
                                      "(Справка - Руководство пользователя)."),
                   ui::Icon::Warning);
    }
}

void SetAssistantWindowOpener(std::function<void()> showWindow) {
    AssistantWindowOpener() = std::move(showWindow);
}
