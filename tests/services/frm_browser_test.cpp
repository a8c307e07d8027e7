/*
 * Checks the assistant window, a local page inside an MDI area whose links run menu items or open
 * web addresses while the page itself stays. The fixture writes the page and puts recorders in
 * place of the menu runner, the document opener and the message presenter, so a test sees the
 * outcome in ran_, opened_ or presenter_. Windows are opened through frmBrowser::Show and found
 * again in host_, and what they store is read straight from the settings.
 */
#include "services/frm_browser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBrowser>

#include "common/message_box.h"
#include "common/program_values.h"
#include "platform/settings/settings.h"
#include "platform/shell/open_document.h"
#include "services/main_menu_runner.h"
#include "tests/support/test_environment.h"

namespace {

class FrmBrowserTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QDir().mkpath(programFolder() + QStringLiteral("/Помощник"));
        AssistantPagePath = programFolder() + QStringLiteral("/Помощник/index.htm");
        QFile page(AssistantPagePath);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(
            "<html><body><a href=\"%D0%9F%D1%80%D0%B8%D1%85%D0%BE%D0%B4%D1%8B\">x</a>"
            "</body></html>");
        page.close();
        services::SetMainMenuRunner([this](const QString& item) {
            ran_.append(item);
            return true;
        });
        shell::SetOpenWatcher([this](const QString& target) {
            opened_.append(target);
            return true;
        });
        host_.resize(1200, 800);
        host_.show();
    }
    // Windows go first, while the recorders and the program folder are still in place. The runner
    // and the watcher hold this, so they are taken out before the fixture ends. subWindowList
    // returns a copy, so deleting does not disturb the loop.
    void TearDown() override {
        for (QMdiSubWindow* sub : host_.subWindowList()) {
            delete sub;
        }
        services::SetMainMenuRunner(nullptr);
        shell::SetOpenWatcher(nullptr);
        ProgramFolderTest::TearDown();
    }

    // Null unless exactly one window is open; click dereferences the result, so a test has to call
    // Show first.
    QWidget* assistant() {
        const QList<QMdiSubWindow*> subs = host_.subWindowList();
        return subs.size() == 1 ? subs.first()->widget() : nullptr;
    }
    void click(const QString& link) {
        // Emitting the signal replaces a mouse click, so links that are not on the page can be
        // tried too.
        auto* browser = assistant()->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        emit browser->anchorClicked(QUrl(link));
    }

    QMdiArea host_;
    QStringList ran_;
    QStringList opened_;
    // scoped_ refers to presenter_ and must stay declared after it, so that it is built later and
    // destroyed earlier.
    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
};

// Four links in a row yield one menu item, from the percent-encoded one, and two messages. The
// source is compared again afterwards, since following a link would have replaced it.
TEST_F(FrmBrowserTest, LinksRunItemsAndThePageStays) {
    frmBrowser::Show(&host_);
    ASSERT_NE(assistant(), nullptr);
    EXPECT_EQ(assistant()->windowTitle(), QStringLiteral("Ваш Помощник"));
    auto* browser = assistant()->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    const QUrl page = browser->source();
    EXPECT_EQ(page, QUrl::fromLocalFile(AssistantPagePath));

    click(QStringLiteral("%D0%9F%D1%80%D0%B8%D1%85%D0%BE%D0%B4%D1%8B"));  // Приходы
    click(QStringLiteral("Отделения"));
    click(QStringLiteral("index.htm"));
    click(QStringLiteral("Ссылка"));
    EXPECT_EQ(ran_, QStringList{QStringLiteral("mnuReceip")});
    EXPECT_EQ(browser->source(), page);
    ASSERT_EQ(presenter_.texts().size(), 2);
    EXPECT_EQ(presenter_.texts().first(), QStringLiteral("В программе нет списка \"Отделения\"."));
    EXPECT_TRUE(presenter_.texts().last().endsWith(QStringLiteral("\"Нутрикон\".")));

    click(QStringLiteral("https://example.org/news"));
    EXPECT_EQ(opened_, QStringList{QStringLiteral("https://example.org/news")});
    EXPECT_EQ(browser->source(), page);

    // A second opening brings the same window forward: a minimised one back, a maximised one
    // as it is.
    QMdiSubWindow* frame = host_.subWindowList().first();
    frame->showMinimized();
    frmBrowser::Show(&host_);
    EXPECT_EQ(host_.subWindowList().size(), 1);
    EXPECT_FALSE(frame->isMinimized());
    frame->showMaximized();
    frmBrowser::Show(&host_);
    EXPECT_TRUE(frame->isMaximized());
}

// The stored 0 clears the box while the window is being built, and that must not bring up the
// warning; clearing it by a click does. Each click is stored at once, with the window still open.
TEST_F(FrmBrowserTest, ClearingTheBoxWarnsOnceAndTickingIsSilent) {
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection), QStringLiteral("IsOurHelp"),
                           QStringLiteral("0"));
    frmBrowser::Show(&host_);
    auto* box = assistant()->findChild<QCheckBox*>(QStringLiteral("Check1"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(presenter_.texts().isEmpty());

    box->click();
    EXPECT_EQ(settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                        QStringLiteral("IsOurHelp")),
              QStringLiteral("1"));
    EXPECT_TRUE(presenter_.texts().isEmpty());
    box->click();
    EXPECT_EQ(settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                        QStringLiteral("IsOurHelp")),
              QStringLiteral("0"));
    ASSERT_EQ(presenter_.texts().size(), 1);
    EXPECT_TRUE(presenter_.texts().first().startsWith(QStringLiteral("При снятой галочке")));
}

// A twip is 1/1440 inch, so a pixel length becomes px * 1440 / dpi: at 96 dpi a width of 480 px
// gives 7200. Sizes taken as parts of the dpi keep the expected numbers the same at other
// resolutions.
TEST_F(FrmBrowserTest, ClosingKeepsThePlacementInTwips) {
    frmBrowser::Show(&host_);
    QMdiSubWindow* frame = host_.subWindowList().first();
    const int dpi = host_.logicalDpiX();
    frame->setGeometry(dpi / 2, dpi / 4, dpi * 5, dpi * 3);  // 720, 360, 7200, 4320 twips
    frame->close();
    // Deferred deletions wait for an event loop and none runs here, so they are carried out by
    // hand before the window is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString section = QString::fromLatin1(settings::kSettingsSection);
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("BrowserLeft")),
              QStringLiteral("720"));
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("BrowserWidth")),
              QStringLiteral("7200"));
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("BrowserState")),
              QStringLiteral("0"));

    frmBrowser::Show(&host_);
    EXPECT_EQ(host_.subWindowList().first()->geometry(), QRect(dpi / 2, dpi / 4, dpi * 5, dpi * 3));
}

// SetUp has written the page, so it has to be removed before Show.
TEST_F(FrmBrowserTest, NoPageNoWindow) {
    QFile::remove(AssistantPagePath);
    frmBrowser::Show(&host_);
    EXPECT_TRUE(host_.subWindowList().isEmpty());
}

}  // namespace
