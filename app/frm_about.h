#pragma once

#include <QDialog>

// "О программе": the program's title, version and description, and a button that starts the
// desktop's system-information program.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Starts the first system-information program installed, or says none is.
    void StartSysInfo();
};

// The system-information programs looked for, in order of preference.
inline const QStringList kSystemInformationPrograms = {QStringLiteral("hardinfo"),
                                                       QStringLiteral("kinfocenter"),
                                                       QStringLiteral("gnome-system-monitor")};
