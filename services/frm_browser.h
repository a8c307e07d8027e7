#pragma once

#include <QUrl>
#include <QWidget>

class QCheckBox;
class QMdiArea;
class QTextBrowser;

// The assistant window "Ваш Помощник": the assistant page of the program folder in a child
// window of the main window, whose links run the program's commands (services/assistant_links.h),
// with the user's choice whether it opens at start-up. One instance; its placement is kept in
// the settings.
class frmBrowser : public QWidget {
    Q_OBJECT

public:
    // Shows the window inside `host`, or brings the open one forward. Nothing opens when the
    // page file is missing.
    static void Show(QMdiArea* host);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmBrowser(const QString& pagePath);
    // Every navigation of the browser: the page, a link of it, or an address it leads to.
    void Navigate(const QUrl& target);
    void Check1_Click(bool ticked);

    QTextBrowser* WebBrowser1;
    QCheckBox* Check1;
    QString pageFileName_;
    bool AssistantPageShown = false;
};
