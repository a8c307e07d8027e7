#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/field_form.h"
#include "cards/nutrient_panel.h"
#include "cards/tech_card_panels.h"
#include "cards/tech_card_save.h"
#include "common/child_window.h"
#include "common/list_column_layout.h"
#include "platform/jet/database.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

// The modal editor of one technology card: its fields, its lines and outputs, its composition
// and heat losses. It takes CurrentCardId, CurrentCardCategoryId and CopyRowFlag when it
// loads and hands back CurrentCardId and CurrentCardCategoryId when it closes. Lines and
// outputs are edited in the record card; long texts in frmEditTech.
class FrmSprav2 : public QWidget, public ChildWindow {
    Q_OBJECT
public:
    // Loads the card of the hand-over; null, after a message, when its row is gone.
    static FrmSprav2* Create(jet::Database& database);

    cards::FieldForm* fields() const { return form_; }
    cards::NutrientPanel* composition() const { return composition_; }
    cards::NutrientPanel* losses() const { return losses_; }
    QGroupBox* compositionFrame() const { return compositionFrame_; }
    QLineEdit* gramsBox() const { return grams_; }
    QPushButton* recalcButton() const { return recalc_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QTreeWidget* ingredientList() const { return ingredients_; }
    QTreeWidget* outputList() const { return outputs_; }
    QAction* toolbarAction(const QString& key) const;
    std::int32_t cardId() const { return state_.cardId; }
    bool copyMode() const { return state_.copyMode; }
    bool isModified() const { return state_.modified; }
    bool saveSucceeded() const { return saveSucceeded_; }

    // "Сохранить карту": checks and stores the card; the editor stays open.
    void Ok_Click();
    // The toolbar command of the button `key` (also the popup and the main window's commands).
    void Toolbar1_ButtonClick(const QString& key) override;
    void Form_Activate() override;
    // Whether a row action may go on; saves an unstored or changed card first.
    bool RequireCardSaved(bool forDeletion, bool acceptUnsaved);
    void FocusNextField(int index, int area);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmSprav2(jet::Database& database);
    bool Load();
    void BuildWindow();
    void LoadFields(const std::optional<cards::StoredTechCard>& stored);
    void BuildPanels();
    void ApplyProcessingKind();
    void MarkModified();
    void UpdateCompositionCaption();

    void OnFieldChanged(int field, bool typed);
    void OnFieldLeft(int field);
    void OnBoxLeft(cards::NutrientPanel* panel, int index);
    void OnGramsLeft();
    void RefocusLater(QWidget* control, bool selectAll);
    bool HandleWindowKey(QObject* watched, QKeyEvent* event);
    void ApplyTypedCombo();

    void FillIngredientList();
    void FillOutputList();
    void SizeColumns(QTreeWidget* list);
    void SelectRowByKey(QTreeWidget* list, std::int32_t key);
    void SelectRowAt(QTreeWidget* list, int position);
    std::int32_t SelectedKey(QTreeWidget* list) const;
    void ShowRowStatus(QTreeWidget* list);
    void ListKeyDown(QTreeWidget* list, QKeyEvent* event);
    void ListDoubleClick(QTreeWidget* list);
    void ShowListPopup(QTreeWidget* list, const QPoint& position);

    void AddRow();
    void EditSelectedRow(QTreeWidget* list);
    void CopyRows(QTreeWidget* list);
    void EditCompositionRow(QTreeWidget* list);
    void DeleteSelectedRows(QTreeWidget* list);
    void EditLongText(int field);
    void Recalculate();

    cards::TechCardInput CurrentInput() const;
    bool Save();

    jet::Database& database_;
    cards::TechCardState state_;
    std::int32_t categoryId_ = 0;
    bool loading_ = true;
    bool saveSucceeded_ = false;
    bool rowStored_ = false;  // the last save stored the card row
    bool ingredientListEdited_ = false;
    bool closingConfirmed_ = false;
    std::vector<cards::FormField> formFields_;
    std::vector<cards::NutrientEntry> nutrients_;
    ListColumnLayout ingredientLayout_;
    ListColumnLayout outputLayout_;
    QString gramsTag_;

    QToolBar* toolbar_ = nullptr;
    cards::FieldForm* form_ = nullptr;
    cards::NutrientPanel* composition_ = nullptr;
    cards::NutrientPanel* losses_ = nullptr;
    QGroupBox* compositionFrame_ = nullptr;
    QGroupBox* lossFrame_ = nullptr;
    QLineEdit* grams_ = nullptr;
    QPushButton* recalc_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTreeWidget* ingredients_ = nullptr;
    QTreeWidget* outputs_ = nullptr;
};

// Makes mode 54 open the technology card editor.
void RegisterTechCardEditor();
