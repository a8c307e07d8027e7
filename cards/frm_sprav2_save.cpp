#include "cards/frm_sprav2.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "cards/card_close_question.h"
#include "cards/tech_card_layout.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/shared_state.h"

using namespace cards;

// Saving the card, and closing the editor with the question about unsaved changes.

TechCardInput FrmSprav2::CurrentInput() const {
    TechCardInput input;
    for (int i = 0; i < form_->count(); ++i) {
        input.fields.push_back({form_->text(i), form_->listIndex(i) >= 0, form_->itemId(i)});
    }
    for (int i = 0; i < composition_->count(); ++i) {
        input.composition.push_back(composition_->text(i));
        input.compositionTags.push_back(composition_->tag(i));
        input.losses.push_back(losses_->text(i));
    }
    input.grams = grams_->text();
    input.gramsTag = gramsTag_;
    return input;
}

bool FrmSprav2::Save() {
    DialogConfirmed = 0;
    const std::int32_t pickerEaterType = NewCardFromDishPicker ? PickerEaterTypeId : 0;
    const bool adding = state_.cardId == 0 || state_.copyMode;
    const TechCardSaveResult result =
        SaveTechCard(database_, formFields_, nutrients_, CurrentInput(), state_, pickerEaterType);
    if (result.focus) {
        switch (result.focus->area) {
            case TechFocus::Field:
                form_->focusField(result.focus->index);
                break;
            case TechFocus::Composition:
                composition_->focusBox(result.focus->index);
                break;
            case TechFocus::Loss:
                losses_->focusBox(result.focus->index);
                break;
            case TechFocus::Grams:
                grams_->setFocus();
                break;
        }
    }
    if (!result.saved) {
        return false;
    }
    rowStored_ = result.rowStored;
    if (form_->listIndex(kTechCategory) >= 0) {
        categoryId_ = form_->itemId(kTechCategory);
    }
    DialogConfirmed = -1;
    SelectSavedDishCategory = false;
    SelectSavedDishRow = false;
    if (adding) {
        FillIngredientList();
    }
    setWindowTitle(StoredCardCaption(form_->text(FieldIndexByCaption(formFields_, QStringLiteral("Наименование")))));
    setWindowModified(false);
    return true;
}

void FrmSprav2::Ok_Click() {
    saveSucceeded_ = Save();
}

void FrmSprav2::closeEvent(QCloseEvent* event) {
    const auto handBack = [this] {
        if (form_->listIndex(kTechCategory) >= 0) {
            CurrentCardCategoryId = form_->itemId(kTechCategory);
        }
        CurrentCardId = state_.cardId;
    };
    handBack();
    if (isWindowModified()) {
        const ui::Answer answer = AskSaveBeforeClosing();
        if (answer == ui::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == ui::Answer::Yes) {
            saveSucceeded_ = false;
            Ok_Click();
            if (!saveSucceeded_) {
                event->ignore();
                return;
            }
            state_.modified = false;
            handBack();
        }
        event->accept();
        return;
    }
    if (state_.modified) {
        const bool noLines = ingredients_->topLevelItemCount() == 0;
        if (!noLines && outputs_->topLevelItemCount() > 0) {
            event->accept();
            return;
        }
        if (ui::MsgBox(noLines ? QStringLiteral("Вы не внесли данные об ингредиентах. Закрыть окно?")
                               : QStringLiteral("Вы не внесли данные о выходах блюда. Закрыть окно?"),
                       ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes) {
            event->ignore();
            return;
        }
        state_.modified = false;
    }
    event->accept();
}
