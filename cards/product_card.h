#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "platform/jet/database.h"

class QGroupBox;
class QPushButton;

// The modal card in which one product is added, changed or copied: ten field rows and its
// composition per 100 g. It takes ProductCardId, ProductCardGroupId and CopyRowFlag at load
// and hands back ProductCardId, ProductCardGroupId and DialogConfirmed.
class FrmProd : public QWidget {
    Q_OBJECT
public:
    // Loads the card of the hand-over; null, after a message, when its product is gone.
    static FrmProd* Create(jet::Database& database);

    cards::FieldForm* fields() const { return form_; }
    cards::NutrientPanel* panel() const { return panel_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    bool isModified() const { return modified_; }
    std::int32_t productId() const { return productId_; }

    // OK: checks and stores the card, then closes it; false when a check or the save failed.
    bool Ok_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmProd(jet::Database& database);
    bool Load();
    void BuildWindow();
    void LoadValues();
    void Form_Activate();

    void MarkModified();
    void FocusNextField(int index, bool inPanel);
    void OnFieldChanged(int field, bool typed);
    void OnFieldEntered(int field);
    void OnFieldLeft(int field);
    void OnNutrientLeft(int index);
    void RefocusLater(QWidget* control);
    // Esc and Ctrl+Enter, wherever the focus is; true when the key was the card's.
    bool HandleCardKey(QKeyEvent* event);
    void SaveWithCtrlEnter();
    // Checks and writes; true when the product was stored (the card stays open).
    bool Save();

    jet::Database& database_;
    std::int32_t productId_ = 0;
    std::int32_t groupId_ = 0;
    bool copy_ = false;
    bool loading_ = true;
    bool modified_ = false;
    bool closingAfterSave_ = false;
    std::vector<cards::FormField> formFields_;
    std::vector<cards::NutrientEntry> entries_;
    cards::FieldForm* form_ = nullptr;
    cards::NutrientPanel* panel_ = nullptr;
    QGroupBox* fieldFrame_ = nullptr;
    QGroupBox* compositionFrame_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

// Makes mode 56 open the product card.
void RegisterProductCard();
