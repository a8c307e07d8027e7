#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

// The update information window: the page of program changes newer than the running version,
// the note on updating, "Обновить" (DialogConfirmed -1) and "Закрыть" (0); its close box leaves
// DialogConfirmed as it was. 8000 twips wide; only its height can change.
class FrmObnova : public QDialog {
    Q_OBJECT

public:
    // `page` is the finished HTML page (services/update_page.h).
    explicit FrmObnova(const QString& page, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* WebBrowser1;
    QPlainTextEdit* Text2;
    QPushButton* Ok;
    QPushButton* Cancel;
};
