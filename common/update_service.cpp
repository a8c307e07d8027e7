#include "common/update_service.h"

#include <QUrl>
#include <QUrlQuery>

#include "common/application_title.h"
#include "platform/net/http_client.h"
#include "platform/settings/settings.h"

QString UpdateServiceAddress() {
    return settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                     QString::fromLatin1(kUpdateServiceKey))
        .trimmed();
}

std::optional<QString> AskUpdateService(const QString& serviceAddress, const QString& mode,
                                        int timeoutSeconds) {
    QUrl url(serviceAddress);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("mode"), mode);
    query.addQueryItem(QStringLiteral("prog"), kApplicationTitle);
    url.setQuery(query);
    const net::HttpReply reply = net::HttpGet(url.toString(), timeoutSeconds);
    if (!reply.answered || reply.status != 200) {
        return std::nullopt;
    }
    return QString::fromUtf8(reply.body);
}
