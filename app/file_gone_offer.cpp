#include "app/file_gone_offer.h"

#include <QDir>
#include <QSet>
#include <QTimer>

#include "app/frm_main.h"
#include "common/message_box.h"
#include "platform/jet/sqlite_errors.h"

void InstallFileGoneOffer() {
    jet::SetFileGoneHandler([](const QString& path) {
        static QSet<QString> offered;
        if (offered.contains(path)) {
            return;
        }
        offered.insert(path);
        // Once the failing action has told its own failure and ended.
        QTimer::singleShot(0, [path] {
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Файл базы данных %1 удален или перемещен, пока программа работала "
                               "с ним, и изменения в него больше не записываются. Сохранить "
                               "копию базы данных, чтобы не потерять данные?")
                    .arg(QDir::toNativeSeparators(path)),
                ui::Icon::Critical, ui::Buttons::YesNo);
            if (answer == ui::Answer::Yes) {
                MainWindow().RunCommand(QStringLiteral("mnuFileSaveAs"));
            }
        });
    });
}
