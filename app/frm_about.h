#pragma once

#include <QDialog>
#include <QString>

// "О программе": the program's title, version and description, and a button that tells the
// versions of the program, of Qt and of the operating system.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows SystemInformationText() in a message.
    void ShowSystemInfo();
};

// The program's version, the Qt version it runs with and the operating system, one a line.
QString SystemInformationText();
