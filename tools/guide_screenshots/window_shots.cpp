#include "tools/guide_screenshots/window_shots.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>

#include "app/frm_main.h"

namespace {

QString& PictureFolder() {
    static QString folder;
    return folder;
}

int failed = 0;

void Complain(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    ++failed;
}

}  // namespace

void SetPictureFolder(const QString& folder) {
    PictureFolder() = folder;
}

bool SavePicture(QWidget* window, const QString& file) {
    const QString path = QDir(PictureFolder()).filePath(file);
    const QPixmap picture = window->grab();
    QSaveFile out(path);
    if (picture.isNull() || !out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") ||
        !out.commit()) {
        Complain(QStringLiteral("not saved: ") + path);
        return false;
    }
    std::fprintf(stderr, "saved: %s (%dx%d)\n", file.toUtf8().constData(), picture.width(),
                 picture.height());
    return true;
}

int FailedPictures() {
    return failed;
}

bool PressButton(QWidget* window, const QString& caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == caption) {
            button->click();
            return true;
        }
    }
    std::fprintf(stderr, "no button %s in %s\n", caption.toUtf8().constData(),
                 window->metaObject()->className());
    return false;
}

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QMdiSubWindow* ActiveChild() {
    return MainWindow().mdiArea()->activeSubWindow();
}

QMdiSubWindow* OpenByCommand(const QString& name) {
    if (!MainWindow().RunCommand(name)) {
        Complain(QStringLiteral("no command: ") + name);
        return nullptr;
    }
    Settle(1200);
    QMdiSubWindow* child = ActiveChild();
    if (child == nullptr) {
        Complain(QStringLiteral("no window after the command ") + name);
    }
    return child;
}

bool SaveActiveChild(const QString& file) {
    QMdiSubWindow* child = ActiveChild();
    if (child == nullptr) {
        Complain(QStringLiteral("no window for ") + file);
        return false;
    }
    return SavePicture(child, file);
}

void CloseChildren() {
    MainWindow().mdiArea()->closeAllSubWindows();
    Settle(300);
}
