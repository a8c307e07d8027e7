/*
 * Each chooser builds its own dialog, sets what may be picked, and passes it to a shared runner
 * that applies the common options and turns the outcome into one path.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

// Qt's own provider says "Folder" and "Drive" untranslated and takes the type of a database
// file from the system's name for it.
class RussianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        // Tested before isDir(), since a root is a directory too and would be called a folder.
        if (info.isRoot()) {
            return QStringLiteral("Диск");
        }
        if (info.isDir()) {
            return QStringLiteral("Папка");
        }
        if (info.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0) {
            return QStringLiteral("База данных");
        }
        return QFileIconProvider::type(info);
    }
};

RussianFileTypes& FileTypes() {
    // The dialogs don't take ownership of the provider, so one static instance serves them and
    // outlives each.
    static RussianFileTypes types;
    return types;
}

QString RunDialog(QFileDialog& dialog) {
    // A native dialog would not use the icon provider set next.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&FileTypes());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) gives an empty text, not an out-of-range access, if the list is empty.
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString ChooseFileToOpen(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& filter) {
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunDialog(dialog);
}

QString ChooseFileToSave(QWidget* owner, const QString& caption, const QString& start,
                         const QString& filter, bool confirmOverwrite) {
    QFileDialog dialog(owner, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative one, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return RunDialog(dialog);
}
