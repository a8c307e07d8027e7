#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Параметры печати меню-требования": the five print options and the three font sizes of the
// menu-requirement printouts. The compact form (the official form's) offers only the heading
// option and the sizes, and leaves the options it hides as stored. OK stores the values shown;
// Enter and Esc press nothing.
class FrmParamMT : public QDialog {
    Q_OBJECT
public:
    FrmParamMT(bool compact, QWidget* parent = nullptr);

    QCheckBox* Check1(int index) const { return Check1_[index]; }
    QLineEdit* Text1(int index) const { return Text1_[index]; }
    QToolButton* Up(int index) const { return Up_[index]; }
    QToolButton* Down(int index) const { return Down_[index]; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Check1_Click(int index);
    void Ok_Click();

    bool compact_;
    QCheckBox* Check1_[5];
    QLineEdit* Text1_[3];
    QToolButton* Up_[3];
    QToolButton* Down_[3];
};

// Opens the dialog modally as its callers do; true when the user confirmed with OK (Cancel and
// the close box do not).
bool ConfirmPrintParams(QWidget* parent, bool compact);
