#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The settings window "Параметры": the switches of the INF row, the per-user choices and the
// web-service credentials. OK stores them and applies what acts on the main window.
class frmParameters : public QDialog {
    Q_OBJECT

public:
    explicit frmParameters(QWidget* parent = nullptr);

    void OKButton_Click();

private:
    void Form_Load();
    void Check3_Click();
    void Check8_Click();
    void Option5_Click();

    QCheckBox* Check1_;
    QCheckBox* Check2_;
    QCheckBox* Check3_;
    QCheckBox* Check4_;
    QCheckBox* Check5_;
    QCheckBox* Check6_;
    QCheckBox* Check7_;
    QCheckBox* Check8_;
    QCheckBox* Check9_;
    QCheckBox* Check10_;
    QCheckBox* Check13_;
    QCheckBox* Check14_;
    QCheckBox* Check15_;
    QCheckBox* ChOdin_;
    QRadioButton* Option1_;
    QRadioButton* Option2_;
    QRadioButton* Option3_;
    QRadioButton* Option5_;
    QRadioButton* Option6_;
    QComboBox* Combo1_;
    QSpinBox* UpDn1_;
    QLineEdit* Text1_;
    QLineEdit* Text2_;
    QLineEdit* Text3_;
    QLineEdit* Text4_;
    QLineEdit* Text5_;
};

// The main menu's "Па&раметры...": shows the window and applies its effects.
void ShowProgramSettings(QWidget* owner);
