#include "services/service_settings.h"

#include "common/credentials.h"
#include "common/message_box.h"
#include "platform/settings/settings.h"

namespace services {
namespace {

QString Read(const char* key, const QString& defaultValue = {}) {
    return settings::ReadSettingText(QLatin1String(settings::kSettingsSection),
                                     QString::fromUtf8(key), defaultValue)
        .trimmed();
}

}  // namespace

QString SupportPhone() {
    return Read(kSupportPhoneKey);
}
QString SupportEmail() {
    return Read(kSupportEmailKey);
}
QString SupportSite() {
    return Read(kSupportSiteKey);
}
QString RemoteToolPath() {
    return Read(kRemoteToolPathKey, QStringLiteral("/usr/bin/anydesk"));
}
QString RemoteToolUrl() {
    return Read(kRemoteToolUrlKey);
}
QString RemoteToolSha256() {
    return Read(kRemoteToolSha256Key).toLower();
}
QString RemoteToolPage() {
    return Read(kRemoteToolPageKey);
}
QString RemoteAccessPage() {
    return Read(kRemoteAccessPageKey);
}
QString RemoteHelpPage() {
    return Read(kRemoteHelpPageKey);
}
QString SmtpServer() {
    return Read(kSmtpServerKey);
}
int SmtpPort() {
    bool ok = false;
    const int port = Read(kSmtpPortKey, QStringLiteral("465")).toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}
QString SupportMailbox() {
    return Read(kSupportMailboxKey);
}
QString SenderMailbox() {
    return Read(kSenderMailboxKey);
}
QString SenderPassword() {
    return ReadCredential(QString::fromUtf8(kSenderPasswordKey));
}
QString MissingSettingText(const char* key) {
    return QStringLiteral("Не задан параметр \"%1\" в настройках программы.")
        .arg(QString::fromUtf8(key));
}

bool RequireSetting(const QString& value, const char* key) {
    if (!value.isEmpty()) {
        return true;
    }
    ui::MsgBox(MissingSettingText(key), ui::Icon::Warning);
    return false;
}

}  // namespace services
