#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

// The program password window. Checking (start-up): "OK" accepts the stored password and sets
// Ok; a wrong one is said and the window stays open; "Отмена" or closing leaves Ok false.
// Setting (the menu command's): the entry is repeated in frmLogin2 and stored when both agree; an
// empty entry removes the password.
class frmLogin : public QDialog {
    Q_OBJECT

public:
    enum class Purpose { CheckPassword, SetPassword };
    explicit frmLogin(Purpose purpose, QWidget* parent = nullptr);

    bool Ok = false;

    QLineEdit* txtPassword() const { return password_; }
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void RetryEntry();

    Purpose purpose_;
    QLineEdit* password_;
};

// Confirmation of a new program password: the entry is repeated here.
class frmLogin2 : public QDialog {
    Q_OBJECT

public:
    explicit frmLogin2(QWidget* parent = nullptr);

    QLineEdit* txtPassword() const { return password_; }

private:
    QLineEdit* password_;
};

// A password entry box: every typed character shows as "*".
QLineEdit* MakePasswordBox(QWidget* parent);
// The buttons of the password windows: the default `okCaption`, "Отмена" and "Помощь".
QDialogButtonBox* MakeLoginButtons(QDialog* dialog, const QString& okCaption);
