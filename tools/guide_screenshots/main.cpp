// Makes the screenshots of the user guide: starts the program as a first start does on the
// program folder NUTRICON_HOME names (which must hold no database), answers the first start's
// questions, opens each window the guide speaks of through the menu command a user chooses
// and saves what it shows as PNG into the folder given. Exit status 1 when a picture is missing.
//
//   NUTRICON_HOME=<empty folder> nutricon_guide_screenshots <picture folder>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/new_database_windows.h"
#include "app/qt_translation.h"
#include "app/startup.h"
#include "platform/locale/numeric_locale.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tools/guide_screenshots/guide_presenter.h"
#include "tools/guide_screenshots/guide_tour.h"
#include "tools/guide_screenshots/modal_watcher.h"
#include "tools/guide_screenshots/window_shots.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    QApplication::setApplicationName(settings::ApplicationKey());
    InstallQtTranslation();
    UseRussianLocale();
    if (argc != 2 || qEnvironmentVariableIsEmpty("NUTRICON_HOME")) {
        std::fprintf(stderr,
                     "usage: NUTRICON_HOME=<empty folder> nutricon_guide_screenshots <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    SetPictureFolder(folder);

    GuidePresenter presenter;
    const ui::ScopedPresenter scoped(presenter);
    ModalWatcher watcher;
    settings::InstallShippedResources(settings::ShippedResourcesFolder());

    // The first start: the questionnaire of the new database, answered for a kindergarten
    // whose children stay 11-12 hours, the day the shipped menu cycle serves.
    watcher.Expect(QStringLiteral("frmSpros"), QString(), [](QWidget* window) {
        if (auto* stay = window->findChild<QComboBox*>(QStringLiteral("Cm1"))) {
            stay->setCurrentIndex(std::max(stay->findText(QStringLiteral("11-12 часов")), 0));
        }
        Settle(300);
        SavePicture(window, QStringLiteral("first-start.png"));
        PressButton(window, QStringLiteral("ОК"));
    });
    NewDatabaseWindows newDatabaseWindows;
    if (Main(newDatabaseWindows) != StartupOutcome::Run) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    int status = 0;
    QTimer::singleShot(0, [&] {
        Settle(1500);
        RunGuideTour(presenter, watcher);
        if (!watcher.Pending().isEmpty()) {
            std::fprintf(stderr, "windows that never came: %s\n",
                         watcher.Pending().join(QStringLiteral(", ")).toUtf8().constData());
            status = 1;
        }
        if (!presenter.PendingCaptures().isEmpty()) {
            std::fprintf(
                stderr, "messages that never came: %s\n",
                presenter.PendingCaptures().join(QStringLiteral(", ")).toUtf8().constData());
            status = 1;
        }
        if (FailedPictures() != 0) {
            status = 1;
        }
        QApplication::exit(status);
    });
    QApplication::exec();
    return status;
}
