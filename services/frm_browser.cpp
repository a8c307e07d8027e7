/*
 * Shows the assistant page in an MDI child window and turns clicks on its links into program
 * actions. Show brings an open window forward, or builds a new one and places it by the stored
 * placement. The constructor sends the first page through Navigate, the same path as clicked
 * links, where DecideAssistantLink chooses the action and this class carries it out. closeEvent
 * writes the placement back for the next opening.
 */
#include "services/frm_browser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common/application_title.h"
#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "platform/shell/open_document.h"
#include "services/assistant_links.h"
#include "services/assistant_placement.h"
#include "services/main_menu_runner.h"

namespace {

// At 96 dpi a pixel is 15 twips, so the strip is 20 pixels high and the box starts 8 pixels in.
constexpr int kCheckStripTwips = 300;
constexpr int kCheckLeftTwips = 120;

QMdiSubWindow* OpenAssistantFrame(QMdiArea* host) {
    for (QMdiSubWindow* sub : host->subWindowList()) {
        // Found by class name through Qt's meta-object, so renaming the class needs the same
        // change here; a subwindow may hold no widget.
        if (sub->widget() != nullptr && sub->widget()->inherits("frmBrowser")) {
            return sub;
        }
    }
    return nullptr;
}

}  // namespace

frmBrowser::frmBrowser(const QString& pagePath) : pageFileName_(QFileInfo(pagePath).fileName()) {
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Ваш Помощник"));
    // The window frees itself on closing, so Show looks for it in the host's list instead of
    // keeping a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    const int dpi = logicalDpiY();

    WebBrowser1 = new QTextBrowser;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links come to us; the browser itself follows none.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    // A link may be relative, so it is resolved against the page now shown before the decision is
    // made.
    ConnectGuarded(WebBrowser1, &QTextBrowser::anchorClicked, this,
                   [this](const QUrl& link) { Navigate(WebBrowser1->source().resolved(link)); });

    Check1 = new QCheckBox(QStringLiteral("Открывать Помощник при запуске программы"));
    Check1->setObjectName(QStringLiteral("Check1"));
    auto* strip = new QWidget;
    strip->setFixedHeight(TwipsToPixels(kCheckStripTwips, dpi));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(TwipsToPixels(kCheckLeftTwips, dpi), 0, 0, 0);
    stripLayout->addWidget(Check1);
    stripLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(strip);

    // AssistantPageShown is still false here, and that is what DecideAssistantLink is told for
    // this first load.
    Navigate(QUrl::fromLocalFile(pagePath));
    // Setting the box here is no click: no message, nothing written.
    Check1->setChecked(services::AssistantOpensAtStart());
    ConnectGuarded(Check1, &QCheckBox::clicked, this, &frmBrowser::Check1_Click);
}

void frmBrowser::Show(QMdiArea* host) {
    if (QMdiSubWindow* open = OpenAssistantFrame(host)) {
        // A minimised window comes back; a maximised one stays so.
        if (open->isMinimized()) {
            open->showNormal();
        }
        host->setActiveSubWindow(open);
        return;
    }
    const QString page = AssistantPagePath;
    if (!QFileInfo(page).isFile()) {
        return;
    }
    auto* window = new frmBrowser(page);
    // Wraps the widget in a QMdiSubWindow, the parent that closeEvent looks for.
    QMdiSubWindow* frame = host->addSubWindow(window);
    const int dpi = host->logicalDpiX();
    const QSize client = host->viewport()->size();
    // The stored placement is in twips, so the client area is converted before the call and the
    // answer back after it; at 96 dpi the default width of 11000 becomes about 733 pixels.
    const services::AssistantPlacement placement = services::LoadAssistantPlacement(
        PixelsToTwips(client.width(), dpi), PixelsToTwips(client.height(), dpi));
    frame->setGeometry(TwipsToPixels(placement.left, dpi), TwipsToPixels(placement.top, dpi),
                       TwipsToPixels(placement.width, dpi), TwipsToPixels(placement.height, dpi));
    // LoadAssistantPlacement turns a minimised state to normal, so only the maximised one needs a
    // case.
    if (placement.state == services::kMaximisedState) {
        frame->showMaximized();
    } else {
        frame->show();
    }
    host->setActiveSubWindow(frame);
}

void frmBrowser::Navigate(const QUrl& target) {
    using services::AssistantLinkAction;
    const services::AssistantLinkDecision decision =
        services::DecideAssistantLink(target, pageFileName_, AssistantPageShown);
    switch (decision.action) {
        case AssistantLinkAction::ShowPage:
            // Set before the load and not cleared again, so later decisions know the page has been
            // shown.
            AssistantPageShown = true;
            WebBrowser1->setSource(target);
            break;
        case AssistantLinkAction::Cancel:
            break;
        case AssistantLinkAction::RunMenuItem:
            services::RunMainMenuItem(decision.menuItem);
            break;
        case AssistantLinkAction::NoSuchList:
            ui::MsgBox(decision.message, ui::Icon::Information);
            break;
        case AssistantLinkAction::ThankYou:
            ui::MsgBox(
                QStringLiteral("Вы нажали на ссылку. С помощью других ссылок можно открывать "
                               "справочники программы и другие возможности. Спасибо за "
                               "работу в программе \"") +
                    kApplicationTitle + QStringLiteral("\"."),
                ui::Icon::Information);
            break;
        case AssistantLinkAction::ShowInWindow:
            // Unlike ShowPage, this leaves AssistantPageShown as it is.
            WebBrowser1->setSource(target);
            break;
        case AssistantLinkAction::OpenOutside:
            shell::OpenWebPage(target.toString());
            break;
    }
}

void frmBrowser::Check1_Click(bool ticked) {
    // The message only informs: no answer is taken from it, and the choice is stored either way.
    if (!ticked) {
        ui::MsgBox(QStringLiteral("При снятой галочке окно \"Ваш Помощник\" не будет "
                                  "отображаться при запуске программы. В случае необходимости "
                                  "Вы всегда сможете его открыть с помощью кнопки на панели "
                                  "инструментов \"Ваш Помощник\", либо через меню Справка - Ваш "
                                  "Помощник."),
                   ui::Icon::Information);
    }
    services::SetAssistantOpensAtStart(ticked);
}

void frmBrowser::closeEvent(QCloseEvent* event) {
    // Without an MDI frame around it there is no placement to save.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const int dpi = logicalDpiX();
        services::AssistantPlacement placement;
        placement.state = frame->isMinimized()   ? services::kMinimisedState
                          : frame->isMaximized() ? services::kMaximisedState
                                                 : 0;
        // For a minimised window this is the shrunken frame's rectangle, which
        // SaveAssistantPlacement leaves unwritten, so the earlier one survives.
        const QRect rect = frame->geometry();
        placement.left = PixelsToTwips(rect.x(), dpi);
        placement.top = PixelsToTwips(rect.y(), dpi);
        placement.width = PixelsToTwips(rect.width(), dpi);
        placement.height = PixelsToTwips(rect.height(), dpi);
        services::SaveAssistantPlacement(placement);
    }
    event->accept();
}
