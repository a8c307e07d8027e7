#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The user login window: a user of table USERS and that user's password. "OK" checks the
// password against the user's stored one; a wrong one is said and the window stays open.
// Reports through DialogConfirmed; the user's name is remembered in User/Login.
class frmLoginMulti : public QDialog {
    Q_OBJECT

public:
    explicit frmLoginMulti(QWidget* parent = nullptr);

    QComboBox* txtLogin() const { return login_; }
    QLineEdit* txtPassword() const { return password_; }
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QComboBox* login_;
    QLineEdit* password_;
};
