#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The modal editor of one long text of a technology card. It shows `text`; OK leaves the
// edited text, trimmed, in text(). An abandoned edit sets DialogConfirmed to -1 (the caller
// sets it to 0 before), so the caller writes the text back only while it is 0.
class frmEditTech : public QDialog {
    Q_OBJECT
public:
    explicit frmEditTech(const QString& text, QWidget* parent = nullptr);

    // The text handed in, or the edited one once kept.
    const QString& text() const { return text_value_; }

    QPlainTextEdit* textBox() const { return text_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool isModified() const { return modified_; }

    void Ok_Click();
    void Cancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // Ctrl+Enter and Esc, wherever the focus is; true when the key was the editor's.
    bool HandleKey(QKeyEvent* event);

    QPlainTextEdit* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
    QString text_value_;
    bool modified_ = false;
    bool closing_ = false;
};
