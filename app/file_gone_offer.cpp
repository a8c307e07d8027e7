#include "app/file_gone_offer.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "app/database_file.h"
#include "app/frm_main.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/message_box.h"
#include "common/window_caption.h"
#include "platform/jet/sqlite_errors.h"

namespace {

// The files whose writes failed since they vanished, with the title of the window whose change
// failed first (empty when it was the main window's own).
QHash<QString, QString>& FailedChanges() {
    static QHash<QString, QString> failed;
    return failed;
}

QString WindowOfTheChange() {
    const QWidget* window = QApplication::activeWindow();
    return window != nullptr && !window->inherits("frmMain") ? CaptionWithoutMark(*window)
                                                             : QString();
}

// What the copy lacks: the change that failed on the vanished file, `failedIn` the title of
// its window (empty for the main window's own).
QString WhatTheCopyLacks(const QString& failedIn) {
    if (failedIn.isEmpty()) {
        return QStringLiteral(
            " Изменение, которое не удалось записать, в копию не вошло: внесите его снова.");
    }
    return QStringLiteral(
               " Изменение в окне \"%1\", которое не удалось записать, в копию не вошло: "
               "внесите его снова.")
        .arg(failedIn);
}

}  // namespace

void SaveRescueCopy(const QString& copy) {
    if (copy.isEmpty() || !HasAppDatabase()) {
        return;
    }
    const QString gone = AppDatabase().path();
    QString error;
    if (!CopyDatabaseTo(AppDatabase(), copy, error)) {
        ui::MsgBox(QStringLiteral("Копия базы данных не сохранена: %1 Сохраните ее в другое "
                                  "место командой \"Сохранить базу данных как\".")
                       .arg(error),
                   ui::Icon::Critical);
        return;
    }
    LogAction(QStringLiteral("Копия базы данных, удаленной или перемещенной во время работы, "
                             "сохранена в файл ") +
              copy);
    // The copy holds what the open windows show: they stay and save into it. The switch tells
    // its own failures; the copy stays saved.
    if (!MainWindow().SwitchDatabase(copy, frmMain::OpenWindows::CarryOn)) {
        return;
    }
    // A file under the vanished one's name is another file, to be offered a copy of in turn
    // when it vanishes.
    const std::optional<QString> failedIn =
        FailedChanges().contains(gone) ? std::optional(FailedChanges().take(gone)) : std::nullopt;
    ui::MsgBox(QStringLiteral("База данных сохранена в файл %1, и программа работает с ним.")
                       .arg(QDir::toNativeSeparators(copy)) +
                   (failedIn ? WhatTheCopyLacks(*failedIn) : QString()),
               ui::Icon::Information);
}

void InstallFileGoneOffer(RescueCopyChooser chooseCopy) {
    if (!chooseCopy) {
        chooseCopy = [](const QString& gonePath) {
            return MainWindow().ChooseDatabaseCopyPath(gonePath);
        };
    }
    jet::SetFileGoneHandler([chooseCopy](const QString& path) {
        if (FailedChanges().contains(path)) {
            return;
        }
        FailedChanges().insert(path, WindowOfTheChange());
        // Once the failing action has ended.
        const auto rescue = [path, chooseCopy] {
            QTimer::singleShot(0, [path, chooseCopy] { SaveRescueCopy(chooseCopy(path)); });
        };
        ui::AskWithNextError(
            QStringLiteral("Сохранить копию базы данных сейчас и продолжить работу с ней?"),
            [rescue](ui::Answer answer) {
                if (answer == ui::Answer::Yes) {
                    rescue();
                }
            });
        // A failing action that tells nothing of its own: the offer comes alone.
        QTimer::singleShot(0, [path, rescue] {
            if (!ui::WithdrawQuestion()) {
                return;
            }
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Файл базы данных %1 удален или перемещен, пока программа "
                               "работала с ним, и изменения в него больше не записываются. "
                               "Сохранить копию базы данных, чтобы не потерять данные?")
                    .arg(QDir::toNativeSeparators(path)),
                ui::Icon::Critical, ui::Buttons::YesNo);
            if (answer == ui::Answer::Yes) {
                rescue();
            }
        });
    });
}
