#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// "Выбор диска": the mounted removable media to copy the database to or restore it from.
// Reports through DialogConfirmed and drive(); the drive chosen before is preselected.
class frmDrive : public QDialog {
    Q_OBJECT

public:
    // `preset`: the drive chosen last, preselected while it is mounted.
    explicit frmDrive(const QString& preset, QWidget* parent = nullptr);

    QComboBox* Drive1() const { return drive1_; }
    // The mount folder chosen with OK; empty after "Отмена", `preset` until either.
    const QString& drive() const { return drive_; }
    void OKButton_Click();
    void CancelButton_Click();

private:
    QComboBox* drive1_;
    QString drive_;
};

// The mount folders of the removable media mounted now.
QStringList RemovableDrives();
// Whether the drive is mounted and ready.
bool DriveExists(const QString& drive);
