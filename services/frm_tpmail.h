#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "services/support_letter.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// What the letter window asks of the program around it.
struct LetterWindowSeams {
    // The file to attach, chosen starting in `folder`; none when the user cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& folder)> ChooseFile;
};
LetterWindowSeams& LetterSeams();

// The letter to technical support: subject, name, contact for the answer (e-mail or phone),
// web login, message and up to three files; OK checks them and sends the letter with the
// action logs attached. Enter moves along the fields, Ctrl+Enter presses OK, Esc Отмена.
class frmTPmail : public QDialog {
    Q_OBJECT

public:
    explicit frmTPmail(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Option1_Click();
    void Command1_Click(int row);
    void Command2_Click(int row);
    void Ok_Click();
    // The first required field left blank, told to the user; false when all are filled.
    bool RequiredFieldMissing();
    bool ContactRefused();
    services::SupportLetterFields Fields() const;

    QLineEdit* Text1;
    QLineEdit* Text4;
    QRadioButton* Option1[2];
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* Text5;
    QLineEdit* Text6;
    QPlainTextEdit* Text2;
    QLineEdit* Text3[3];
    QStringList attachmentPaths_{QString(), QString(), QString()};
    QPushButton* Ok;
    QPushButton* Cancel;
    QList<QWidget*> enterChain_;
};
