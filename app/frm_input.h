#pragma once

#include <QDate>
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The report parameter dialog: one window for every question of a list choice, a period, a
// year, a day, a costing card, a turnover statement or a recipe copy target. It lays itself
// out by the dialog kind in RefKind when it is made; the caller then finishes it (captions,
// lists), sets DialogConfirmed to 0 and runs it. OK answers by the kind in RefKind at that
// moment (answers()), sets DialogConfirmed to -1 and closes.
class frmInput : public QDialog {
    Q_OBJECT

public:
    // What OK answered; the fields a kind does not ask stay as they are.
    struct Answers {
        QDate periodStart;  // also the day asked alone
        QDate periodEnd;
        std::int32_t productId = 0;  // 0: all products
        bool statementSum = false;
        bool statementQuantity = false;
    };
    // The turnover statement's last options, shown again by its next dialog of the run.
    struct StatementOptions {
        bool sum = false;
        bool quantity = false;
    };
    inline static StatementOptions lastStatementOptions{false, false};

    explicit frmInput(QWidget* parent = nullptr);

    void bPrint_Click();
    const Answers& answers() const { return answers_; }

    // The groups and their controls, which callers reach directly.
    QGroupBox* Frame1;  // period
    QDateEdit* DT1;
    QDateEdit* DT2;
    QCheckBox* Check3;
    QGroupBox* Frm3;  // year
    QLineEdit* Txt1;
    QSpinBox* UpDown1;
    QGroupBox* Frame2;  // one choice
    QComboBox* Cm1;
    QGroupBox* Frame3;  // day
    QDateEdit* DTPicker2;
    QGroupBox* Frame4;  // turnover statement
    QDateEdit* DTP3;
    QDateEdit* DTP1;
    QComboBox* Cmb1;
    QComboBox* Combo3;
    QLabel* Label10;
    QLabel* Label11;  // "Включать в ведомость:", over the two options
    QCheckBox* Check1;
    QCheckBox* Check2;
    QGroupBox* Frame6;  // costing card
    QDateEdit* DTPicker3;
    QComboBox* Combo4;
    QComboBox* Combo5;
    QLabel* Label13;
    QGroupBox* Frame5;  // copy target
    QComboBox* Combo1;
    QComboBox* Combo2;
    QPushButton* bPrint;
    QPushButton* bCancel;

private:
    void Form_Load();
    void DT1_Change();
    void Combo4_Click();
    void Cmb1_Click();
    void Combo1_Change();
    bool Warn(const QString& text, QWidget* focus);

    Answers answers_;
};
