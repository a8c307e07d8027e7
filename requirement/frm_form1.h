#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "requirement/replace_line.h"
#include "requirement/replace_sources.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The line the replacement dialog opens on, with the requirement window's panel texts for it.
struct ReplacementDialogRequest {
    ReplaceLine line;
    int eaterCount = 0;
    QString storeBalanceText{};
    // The line's need in the product's unit; the dialog shows its own sum of the line's rows
    // when it has one.
    QString needBruttoText{};
    QString needNettoText{};
};

struct ReplacementDialogResult {
    // The substitute written into the working copy; 0 when none was.
    std::int32_t substituteId = 0;
};

// Shows the product replacement dialog modally. Afterwards ProductReplaced tells whether
// anything was changed.
ReplacementDialogResult ShowForm1(QWidget* parent, const ReplacementDialogRequest& request);

// The product replacement dialog of a menu-requirement line: it offers substitutes from the
// dish's recipe variants, the replacement book or the store, shows the substitute's quantities
// and balance, lets the user correct them or keep part of the product, and on OK writes the
// replacement into the working copy.
class Form1 : public QDialog {
    Q_OBJECT

public:
    explicit Form1(const ReplacementDialogRequest& request, QWidget* parent = nullptr);

    // The handlers the controls run, reachable for the requirement window's tests.
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Combo1_Click();
    void Check1_Click();
    void Text2_LostFocus();
    void Text6_LostFocus();
    void Text3_LostFocus();
    void Text5_LostFocus();
    void MarkModified();
    void Ok_Click();
    void Cancel_Click();
    void ShowManual();

    QGroupBox* Frame1;
    QLabel* Label2;   // product
    QLabel* Label6;   // caption of the meal or dish category
    QLabel* Label11;  // meal or dish category
    QLabel* Label1;   // dish
    QLabel* Label12;  // type of eaters
    QLabel* Label13;  // eaters
    QLabel* Label9;   // product's balance
    QLabel* Label8;   // caption of the need, brutto
    QLabel* Label10;  // need, brutto
    QLabel* Label32;  // caption of the need, netto
    QLabel* Label33;  // need, netto
    QGroupBox* Frame2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QCheckBox* Check1;
    QGroupBox* Frame3;
    QComboBox* Combo1;
    QLineEdit* Text1;  // substitute per eater, brutto
    QLineEdit* Text4;  // substitute per eater, netto
    QLabel* Label22;   // caption of the substitute for all, brutto
    QLineEdit* Text3;  // substitute for all, brutto
    QLabel* Label25;   // caption of the substitute for all, netto
    QLineEdit* Text5;  // substitute for all, netto
    QLabel* Label18;   // substitute's balance
    QLabel* Label19;
    QLabel* Label27;
    QLineEdit* Text2;  // product kept, brutto
    QLabel* Label28;
    QLineEdit* Text6;  // product kept, netto
    QLabel* Label20;
    QLabel* Label29;
    QLabel* Label21;  // substitute's part, brutto
    QLabel* Label31;
    QLabel* Label30;  // substitute's part, netto
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* HelpButton;  // "Комманда2"

    // Escape and the close button run Cancel_Click.
    void reject() override;

    // The unit word of the line's need text ("г" when it has none).
    QString needUnit() const { return needUnit_; }
    ReplacementDialogResult Outcome() const { return outcome_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One column of quantities: brutto or netto.
    struct Column {
        QLineEdit* kept;
        QLineEdit* forAll;
        QLineEdit* perEater;
        QLabel* part;
        QLabel* need;
        bool netto;
    };
    void Form_Load();
    void OfferSources();
    void FillCandidates(ReplaceSource source);
    void ShowSubstitute();
    void SetPartialControls(bool enabled);
    // The common start of leaving a box: false when its text is no quantity (said to the user).
    bool BeginLeave(QLineEdit* box);
    void LeaveMain(const Column& column);
    void LeaveSubstitute(const Column& column);
    void RefuseInput(QLineEdit* box);
    Column brutto() const;
    Column netto() const;
    QRadioButton* optionOf(ReplaceSource source) const;
    std::int32_t selectedSubstitute() const;  // 0: none
    ReplaceSource sourceInForce() const;
    // The line's need for all eaters, its rows added; nothing when it has none.
    std::optional<double> lineNeed(bool netto) const;
    void Close(bool applied);
    int lineEaters() const;
    QString tagOf(const QLineEdit* box) const;

    ReplacementDialogRequest request_;
    ReplaceLine& line_ = request_.line;
    ReplacementDialogResult outcome_;
    // The caption shows the change mark.
    bool markedModified_ = false;
    // The states the option handlers recorded for each source (the options' tags).
    std::array<bool, 3> optionTags_{};
    // The index the dialog itself selected in Combo1.
    int comboTag_ = 0;
    // The texts the dialog last put in the substitute's boxes for all (their tags); the kept
    // boxes have none.
    QString tag3_, tag5_;
    QString needUnit_;
    // Set while a kept-quantity handler runs the substitute handler of its column.
    bool mainQuantityRecalc_ = false;
    bool leaving_ = false;
    bool closing_ = false;
};
