#include <QApplication>

#include "app/frm_main.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(settings::ApplicationKey());
    QApplication::setApplicationDisplayName(QStringLiteral("Нутрикон"));

    settings::InstallShippedResources(settings::ShippedResourcesFolder());

    frmMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
