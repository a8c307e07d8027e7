#pragma once

#include <QDialog>

// The HACCP documents window: one button per document, one for all of them, and one that opens
// the list of technical equipment instead (and closes the window).
class frmHASSP : public QDialog {
    Q_OBJECT

public:
    explicit frmHASSP(QWidget* parent = nullptr);

private:
    void Command1_Click(int index);
};
