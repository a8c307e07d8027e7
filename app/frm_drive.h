#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// The drive chosen in frmDrive: the mount folder of a removable medium; empty after "Отмена".
inline QString SelectedDrive;

// "Выбор диска": the mounted removable media to copy the database to or restore it from.
// Reports through DialogConfirmed and SelectedDrive; a preset SelectedDrive is preselected.
class frmDrive : public QDialog {
    Q_OBJECT

public:
    explicit frmDrive(QWidget* parent = nullptr);

    QComboBox* Drive1() const { return drive1_; }
    void OKButton_Click();
    void CancelButton_Click();

private:
    QComboBox* drive1_;
};

// The mount folders of the removable media mounted now.
QStringList RemovableDrives();
// Whether the drive is mounted and ready.
bool DriveExists(const QString& drive);
