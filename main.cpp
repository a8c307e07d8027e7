#include <QApplication>

#include "app/new_database_windows.h"
#include "app/qt_translation.h"
#include "app/startup.h"
#include "common/screen_presenter.h"
#include "db/clean_close.h"
#include "platform/locale/numeric_locale.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"

namespace {

bool AnyWindowVisible() {
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    QApplication::setApplicationName(settings::ApplicationKey());
    InstallQtTranslation();
    UseRussianLocale();
    const ui::ScopedPresenter messageBoxes(ui::ScreenPresenter());

    settings::InstallShippedResources(settings::ShippedResourcesFolder());

    NewDatabaseWindows newDatabaseWindows;
    switch (Main(newDatabaseWindows)) {
        case StartupOutcome::Quit:
            return 0;
        case StartupOutcome::QuitAfterSplash:
            // The program ends once the splash window has closed itself.
            if (!AnyWindowVisible()) {
                return 0;
            }
            break;
        case StartupOutcome::Run:
            break;
    }
    const int result = QApplication::exec();
    // Closed while the settings it records a clean close in are still at hand.
    CloseWorkingDatabase();
    return result;
}
