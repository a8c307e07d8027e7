#include "services/update_changes.h"

#include <QUrl>
#include <QUrlQuery>

#include "common/application_title.h"
#include "common/message_box.h"
#include "common/update_service.h"
#include "platform/net/http_client.h"
#include "services/service_settings.h"

namespace services {

std::optional<QString> FetchProgramChanges() {
    constexpr int kTimeoutSeconds = 30;
    const QString service = UpdateServiceAddress();
    if (!RequireSetting(service, kUpdateServiceKey)) {
        return std::nullopt;
    }
    QUrl url(service);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("getChanges"));
    query.addQueryItem(QStringLiteral("prog"), kApplicationTitle);
    url.setQuery(query);
    const net::HttpReply reply = net::HttpGet(url.toString(), kTimeoutSeconds);
    if (!reply.answered || reply.status != 200) {
        ui::MsgBox(QStringLiteral("Не удалось получить список изменений программы."),
                   ui::Icon::Warning);
        return std::nullopt;
    }
    return QString::fromUtf8(reply.body);
}

}  // namespace services
