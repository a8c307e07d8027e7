#include "services/update_changes.h"

#include "common/message_box.h"
#include "common/update_service.h"
#include "services/service_settings.h"

namespace services {

std::optional<QString> FetchProgramChanges() {
    constexpr int kTimeoutSeconds = 30;
    const QString service = UpdateServiceAddress();
    if (!RequireSetting(service, kUpdateServiceKey)) {
        return std::nullopt;
    }
    std::optional<QString> changes =
        AskUpdateService(service, QStringLiteral("getChanges"), kTimeoutSeconds);
    if (!changes) {
        ui::MsgBox(QStringLiteral("Не удалось получить список изменений программы."),
                   ui::Icon::Warning);
    }
    return changes;
}

}  // namespace services
