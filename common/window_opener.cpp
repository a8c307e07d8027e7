#include "common/window_opener.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <map>
#include <optional>

#include "common/action_log.h"
#include "common/child_window.h"
#include "common/document_window_size.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "common/window_caption.h"

namespace {

// Properties by which a window opened by mode is recognised again.
constexpr const char* kModeProperty = "tableWindowMode";
constexpr const char* kReferenceWindowProperty = "referenceWindow";
constexpr const char* kDocumentProperty = "tableWindowDocument";

struct WindowClasses {
    std::map<int, WindowFactory> byMode;
    WindowFactory reference;
    QPointer<QMdiArea> host;
};

WindowClasses& Classes() {
    static WindowClasses classes;
    return classes;
}

QString WindowCaption(int mode) {
    return mode >= 0 && mode <= kLastMode ? ProgramTables().windowCaption[mode] : QString();
}

// Several menu-requirement windows (50) stand side by side, each on its own working copy.
bool AlwaysNewWindow(int mode) {
    return mode == 50 || mode == 51 || mode == 60 || mode == 61 || mode == 70;
}

// The menu-requirement window, opened day after day for the day's work, reopens where it was
// closed, maximised when it was.
bool ReopensWhereItWas(int mode) {
    return mode == 50;
}

bool PickMode(int mode) {
    return (mode == 19 || mode == 24) && PickFromListFlag;
}

// The frame that holds the window in the document area, or the window itself.
QWidget* Frame(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return sub ? sub : window;
}

// Waits until the window is closed (hidden or destroyed); other windows' events run meanwhile.
class CloseWaiter : public QObject {
public:
    explicit CloseWaiter(QWidget* window) : window_(window) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, &loop_, &QEventLoop::quit);
    }
    ~CloseWaiter() override {
        if (window_) {
            window_->removeEventFilter(this);
        }
    }
    void wait() {
        if (window_ && window_->isVisible()) {
            loop_.exec(QEventLoop::DialogExec);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised window sends a spontaneous hide and is still open.
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) {
            loop_.quit();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop loop_;
};

// Shows a new window modally as a window of its own and returns once it has closed; the
// closed window is released.
void ShowModal(QWidget* window) {
    QPointer<QWidget> guard(window);
    QWidget* owner = Classes().host ? Classes().host->window() : nullptr;
    window->setParent(owner, window->windowFlags() | Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    CloseWaiter(window).wait();
    if (guard && !guard->isVisible()) {
        delete guard;
    }
}

// Keeps the size a document window is closed at for the next window of its mode; a maximised
// or minimised window leaves the kept size as it was. A window that reopens where it was keeps
// its place too: a maximised one its state, a minimised one nothing.
class DocumentWindowSizeKeeper : public QObject {
public:
    DocumentWindowSizeKeeper(QMdiSubWindow* frame, int mode) : QObject(frame), mode_(mode) {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events keep coming while the frame is destroyed, when it is no longer a frame.
        if (event->type() != QEvent::Close) {
            return false;
        }
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (frame == nullptr || frame->widget() == nullptr ||
            (frame->windowState() & Qt::WindowMinimized)) {
            return false;
        }
        const int dpi = frame->widget()->logicalDpiX();
        const bool maximised = frame->windowState() & Qt::WindowMaximized;
        if (!maximised) {
            RememberDocumentWindowSize(mode_, frame->widget()->size(), dpi);
        }
        if (ReopensWhereItWas(mode_)) {
            // A maximised frame stands at the area's corner: the place it had before stays.
            const std::optional<DocumentWindowPlace> before =
                RememberedDocumentWindowPlace(mode_, dpi);
            const QPoint topLeft = maximised ? (before ? before->topLeft : QPoint()) : frame->pos();
            RememberDocumentWindowPlace(mode_, {topLeft, maximised}, dpi);
        }
        return false;
    }

private:
    int mode_;
};

// A window that closes itself (its own OK or close button) takes its frame with it, so that no
// empty frame stays in the area and in the window list. Closing hides the window; the frame
// hides it too while it is minimised or rolled up, which closes nothing.
class FrameCloser : public QObject {
public:
    FrameCloser(QWidget* window, QMdiSubWindow* frame) : QObject(window), frame_(frame) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // When the frame's own closing hid the window, closing the frame again does nothing.
        if (event->type() == QEvent::HideToParent && !frame_->isMinimized() &&
            !frame_->isShaded()) {
            frame_->close();
        }
        return false;
    }

private:
    QMdiSubWindow* frame_;
};

// Makes the frame the area's active window, in front of the others and maximised when they are
// (the area does that), and gives it the main window's focus: `control`, else the window. The
// main window need not be the active window meanwhile (a dialog is open, or has just closed);
// when it is active again it gives the focus back to the control that had it last, and the
// area brings forward the window that holds that control.
void BringFrameForward(QMdiSubWindow* frame, QWidget* control) {
    if (frame->isMinimized()) {
        frame->showNormal();
    }
    frame->mdiArea()->setActiveSubWindow(frame);
    QWidget* window = frame->widget();
    (control != nullptr && window->isAncestorOf(control) ? control : window)->setFocus();
}

// A window of its own size, or of most of the area, inside the frame's border and title, placed
// whole in the area; a new window follows a maximised one as the area makes it.
void ShowWithoutWaiting(QWidget* window, int mode) {
    QMdiArea* host = Classes().host;
    if (host == nullptr) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return;
    }
    // The area gives a new window the focus it took while it was made, which makes it the active
    // window, maximised after a maximised one, before it has its size and place: it gets the
    // focus once it is in front.
    const QPointer<QWidget> control = window->focusWidget();
    if (control) {
        control->clearFocus();
    }
    QMdiSubWindow* sub = host->addSubWindow(window);
    const QMargins margins = sub->contentsMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    // The whole frame fits the area, so that no scroll bar takes the area's edge.
    sub->resize(OpeningDocumentWindowSize(window, mode, host->viewport()->size() - frame) + frame);
    const std::optional<DocumentWindowPlace> place =
        ReopensWhereItWas(mode) ? RememberedDocumentWindowPlace(mode, window->logicalDpiX())
                                : std::nullopt;
    if (place) {
        sub->move(place->topLeft);
    }
    // The area places a new window beside the others, past its edge when they fill it, and the
    // screen may have shrunk since a window's place was kept: the window moves back so that all
    // of it shows, its title bar too.
    const QSize room = host->viewport()->size() - sub->size();
    sub->move(std::clamp(sub->x(), 0, std::max(room.width(), 0)),
              std::clamp(sub->y(), 0, std::max(room.height(), 0)));
    new DocumentWindowSizeKeeper(sub, mode);
    new FrameCloser(window, sub);
    sub->show();
    window->show();
    if (place && place->maximised) {
        sub->showMaximized();
    }
    BringFrameForward(sub, control);
}

void BringForward(QWidget* window) {
    QWidget* frame = Frame(window);
    frame->show();
    window->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea()) {
        BringFrameForward(sub, window->focusWidget());
        return;
    }
    frame->raise();
    frame->activateWindow();
    window->setFocus();
}

void Activate(QWidget* window) {
    if (ChildWindow* commands = ChildCommands(window)) {
        commands->Form_Activate();
    }
}

// The main window's find commands, which a new reference window makes usable.
void EnableFindCommands() {
    if (!Classes().host) {
        return;
    }
    QWidget* main = Classes().host->window();
    for (const char* name : {"mnuPoisk", "mnuPoiskd"}) {
        if (auto* action = main->findChild<QAction*>(QString::fromLatin1(name))) {
            action->setEnabled(true);
        }
    }
}

// The caption that identifies an open card editor: the card's name after the mode's caption.
QString CardEditorCaption() {
    return ProgramTables().windowCaption[54] + QStringLiteral(": ") +
           LookupValue(QStringLiteral("select * from card_recipes where id=") +
                           QString::number(CurrentCardId) + QStringLiteral(";"),
                       QStringLiteral("cname"))
               .toString();
}

bool IsOpenWindowOf(QWidget* window, int mode, const QString& editorCaption) {
    if (TableWindowMode(window) != mode) {
        return false;
    }
    return mode != 54 || CaptionWithoutMark(*window) == editorCaption;
}

// Brings every open window of the mode forward; false when none is open.
bool BringOpenWindowsForward(int mode) {
    const QString editorCaption = mode == 54 ? CardEditorCaption() : QString();
    bool found = false;
    // A window's own reload, or a pick while it waits, may close other windows.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : LoadedWindows()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !IsOpenWindowOf(window, mode, editorCaption)) {
            continue;
        }
        found = true;
        BringForward(window);
        if (PickMode(mode)) {
            CloseWaiter(window).wait();
            continue;
        }
        if (RefreshOnReopen) {
            window->repaint();
            Activate(window);
        }
    }
    return found;
}

void OpenNewWindow(int mode, bool keepHidden) {
    const auto registered = Classes().byMode.find(mode);
    const bool reference = registered == Classes().byMode.end();
    const WindowFactory& factory = reference ? Classes().reference : registered->second;
    if (!factory) {
        return;
    }
    QWidget* window = factory();
    if (!window) {
        return;
    }
    window->setProperty(kModeProperty, mode);
    if (reference) {
        window->setProperty(kReferenceWindowProperty, true);
    }
    if (mode == 33 || mode == 54 || mode == 56 || PickMode(mode)) {
        ShowModal(window);
    } else if (mode != 50 || !keepHidden) {
        // A menu-requirement window kept hidden stays a loaded window of its own.
        ShowWithoutWaiting(window, mode);
    }
    if (reference) {
        EnableFindCommands();
    }
}

}  // namespace

void RegisterWindowClass(int mode, WindowFactory factory) {
    Classes().byMode[mode] = std::move(factory);
}

void RegisterDefaultWindowClass(WindowFactory factory) {
    Classes().reference = std::move(factory);
}

void SetWindowHost(QMdiArea* area) {
    Classes().host = area;
}

QList<QWidget*> LoadedWindows() {
    QList<QWidget*> windows;
    if (QMdiArea* host = Classes().host) {
        for (QMdiSubWindow* sub : host->subWindowList(QMdiArea::CreationOrder)) {
            if (sub->widget()) {
                windows.append(sub->widget());
            }
        }
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!windows.contains(window)) {
            windows.append(window);
        }
    }
    return windows;
}

void SetWindowDocument(QWidget* window, std::int32_t documentId) {
    window->setProperty(kDocumentProperty, documentId);
}

bool BringDocumentWindowForward(int mode, std::int32_t documentId) {
    if (documentId == 0) {
        return false;
    }
    for (QWidget* window : LoadedWindows()) {
        // A window hidden by its closing, whose frame is not yet gone, no longer shows it.
        if (TableWindowMode(window) == mode &&
            window->property(kDocumentProperty).toInt() == documentId && !window->isHidden()) {
            BringForward(window);
            return true;
        }
    }
    return false;
}

int TableWindowMode(const QWidget* window) {
    const QVariant mode = window->property(kModeProperty);
    return mode.isValid() ? mode.toInt() : -1;
}

void OpenTableWindow(bool KeepHidden) {
    const int mode = RefKind;
    LogAction(QStringLiteral("Открытие окна ") + WindowCaption(mode) + QStringLiteral(" (") +
              QString::number(mode) + QStringLiteral(")"));
    if (AlwaysNewWindow(mode) || !BringOpenWindowsForward(mode)) {
        OpenNewWindow(mode, KeepHidden);
    }
    if (mode == 44 && ExpenseFromJournalFlag) {
        ExpenseFromJournalFlag = false;
    }
}

void RefreshStoreDocumentWindows() {
    for (QWidget* window : LoadedWindows()) {
        if (window->inherits("frmPFSch")) {
            if (ChildWindow* commands = ChildCommands(window)) {
                commands->ref();
            }
        }
    }
}

void RefreshDishForms() {
    for (QWidget* window : LoadedWindows()) {
        if (TableWindowMode(window) == 2) {
            BringForward(window);
            Activate(window);
            return;
        }
    }
}

void RefreshTableWindows(int mode) {
    for (QWidget* window : LoadedWindows()) {
        if (TableWindowMode(window) == mode) {
            Activate(window);
        }
    }
}

void RefreshReferenceWindows() {
    for (QWidget* window : LoadedWindows()) {
        if (window->property(kReferenceWindowProperty).toBool()) {
            window->setFocus();
            window->repaint();
            Activate(window);
            return;
        }
    }
}
