/*
 * Loads a new, stored or copied technology card into an editor window and reacts to what the user
 * does there. The card to open arrives through shared variables, which Load reads before it fills
 * the field form, the composition and loss panels and the row lists. Each loaded value is also
 * kept as a tag, and later changes are compared with it to decide whether the card is modified.
 * While loading_ is set, field changes made by the program are ignored. Checks run when a control
 * loses the focus, and a refused value brings the focus back through a zero timer.
 */
#include "cards/frm_sprav2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cmath>

#include "cards/frm_edit_tech.h"
#include "cards/tech_card_layout.h"
#include "cards/tech_card_lists.h"
#include "cards/tech_card_rows.h"
#include "common/action_log.h"
#include "common/app_database.h"
#include "common/combo_box_helpers.h"
#include "common/figure_text.h"
#include "common/key_press.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_state.h"
#include "common/required_field_messages.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "platform/jet/value.h"
#include "recordcard/record_card.h"

using namespace cards;

namespace {

const QString kNumberMessage = QStringLiteral(
    "Введите целое или дробное число. Здесь можно вводить только цифры, а целая часть от дробной "
    "отделяется запятой!");
const QString kNegativeMessage = QStringLiteral("Вы ввели отрицательное значение!");
// The grams box's label, without its colon.
const QString kGramsCaption = QStringLiteral("Химический состав на");

}  // namespace

FrmSprav2::FrmSprav2(jet::Database& database) : database_(database) {}

// Returns null when the card cannot be loaded; Load has told the user by then, so the caller need
// not report it again.
FrmSprav2* FrmSprav2::Create(jet::Database& database) {
    auto* editor = new FrmSprav2(database);
    if (!editor->Load()) {
        delete editor;
        return nullptr;
    }
    return editor;
}

QAction* FrmSprav2::toolbarAction(const QString& key) const {
    return ToolbarAction(toolbar_, key);
}

bool FrmSprav2::Load() {
    state_.cardId = CurrentCardId;
    categoryId_ = CurrentCardCategoryId;
    state_.copyMode = CopyRowFlag;
    // The copy request is used up here, even if the load fails later, so the next card opened is
    // not taken for a copy.
    CopyRowFlag = false;
    // A copy counts as changed from the start. A new card does not, although its window is flagged
    // as modified further down.
    state_.modified = state_.copyMode;
    loading_ = true;
    DialogConfirmed = 0;

    std::optional<StoredTechCard> stored;
    formFields_ = TechCardFormFields(MainCurrencyShortName(database_));
    if (state_.cardId >= 1) {
        // A failed read leaves `stored` empty and so ends in the same message as a row that is
        // gone.
        SkipAndLogErrors([&] { stored = ReadTechCard(database_, state_.cardId, formFields_); });
        if (!stored) {
            ui::MsgBox(QStringLiteral("Не найдена ") +
                           (state_.copyMode ? QStringLiteral("копируемая")
                                            : QStringLiteral("редактируемая")) +
                           QStringLiteral(" запись. Обновите окно (F5), выделите другую строку."),
                       ui::Icon::Warning);
            return false;
        }
        setWindowTitle(StoredCardCaption(stored->texts[kTechName]));
    } else {
        setWindowTitle(NewCardCaption());
    }
    // A new card and a copy are not stored until they are saved.
    setWindowModified(state_.cardId < 1 || state_.copyMode);
    // When the nutrients cannot be read from the database, these four rows keep the panels usable.
    if (!SkipAndLogErrors([&] { nutrients_ = TechCardNutrients(database_); })) {
        nutrients_ = {
            {QStringLiteral("Белки, г"), QStringLiteral("protein"), 0, 1},
            {QStringLiteral("Жиры, г"), QStringLiteral("fat"), 0, 1},
            {QStringLiteral("Углеводы, г"), QStringLiteral("carbohyd"), 0, 1},
            {QStringLiteral("Калорий, ккал"), QStringLiteral("calories"), 0, 0},
        };
    }
    ingredientLayout_ = IngredientListLayout();
    outputLayout_ = OutputListLayout();
    // The order matters: the field table and the nutrients are ready before the window is built,
    // and the controls must exist before LoadFields and BuildPanels fill them. loading_ stays set
    // until both are done.
    BuildWindow();
    LoadFields(stored);
    BuildPanels();
    loading_ = false;

    FillIngredientList();
    Form_Activate();
    if (form_->text(kTechCategory).isEmpty()) {
        form_->focusField(kTechCategory);
    } else {
        form_->focusField(kTechNumber);
    }
    UpdateCompositionCaption();
    ApplyProcessingKind();
    return true;
}

// Lays defaults first and stored values over them. The category comes from categoryId_, and the
// processing and collection lists start at their first item. A new card keeps these defaults; its
// processing and collection tags stay empty, which OnFieldChanged reads as 0, the position chosen
// here.
void FrmSprav2::LoadFields(const std::optional<StoredTechCard>& stored) {
    form_->fillLists();
    const int categoryPosition = form_->selectItemById(kTechCategory, categoryId_);
    if (categoryPosition >= 0) {
        form_->setTag(kTechCategory, QString::number(categoryPosition));
    }
    for (int field : {kTechProcessing, kTechCollection}) {
        if (form_->comboBox(field)->count() > 0) {
            form_->setListIndex(field, 0);
        }
    }
    for (int i = 0; i < form_->count(); ++i) {
        const FormField& formField = formFields_[static_cast<std::size_t>(i)];
        if (formField.kind == FieldKind::Heading) {
            continue;
        }
        if (formField.kind == FieldKind::List) {
            if (!stored) {
                continue;
            }
            // The tag starts at -1 and takes the position only if the stored id is found: an id at
            // position 3 gives the tag "3". An id that is missing from the list leaves the default
            // choice in place with the tag -1, so the two differ.
            form_->setTag(i, QStringLiteral("-1"));
            const std::int32_t id = stored->listIds[static_cast<std::size_t>(i)];
            if (id > 0) {
                const int position = form_->selectItemById(i, id);
                if (position >= 0) {
                    form_->setTag(i, QString::number(position));
                }
            }
            continue;
        }
        if (stored) {
            const QString text = stored->texts[static_cast<std::size_t>(i)];
            form_->setText(i, text);
            form_->setTag(i, text);
        } else if (i == kTechCost) {
            form_->setText(i, QStringLiteral("0"));
        }
    }
}

// Fills both nutrient panels and the grams box. The zeros set first survive if ReadTechPanels
// throws, because `values` is assigned only when it returns. One loop serves both panels, so they
// must have the same number of boxes, with one value for each.
void FrmSprav2::BuildPanels() {
    const bool wasLoading = loading_;
    loading_ = true;
    TechPanelValues values;
    values.composition.assign(nutrients_.size(), QStringLiteral("0"));
    values.losses.assign(nutrients_.size(), QStringLiteral("0"));
    SkipAndLogErrors([&] { values = ReadTechPanels(database_, state_.cardId, nutrients_); });
    grams_->setText(values.grams);
    gramsTag_ = values.grams;
    for (int i = 0; i < composition_->count(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        composition_->setText(i, values.composition[k]);
        composition_->setTag(i, values.composition[k]);
        losses_->setText(i, values.losses[k]);
        losses_->setTag(i, values.losses[k]);
    }
    composition_->showPage(0);
    losses_->showPage(0);
    // Restores the earlier state instead of clearing it, since Load calls this while it is still
    // loading itself.
    loading_ = wasLoading;
    ApplyProcessingKind();
}

// The loss boxes can be edited only when the chosen kind of processing is not kNoProcessing. The
// field is found by its caption, so this text has to match the one in the field table; OnFieldLeft
// uses the same lookup.
void FrmSprav2::ApplyProcessingKind() {
    const int field = FieldIndexByCaption(formFields_, QStringLiteral("Вид обработки"));
    const bool enabled = form_->text(field) != kNoProcessing;
    for (int i = 0; i < losses_->count(); ++i) {
        losses_->box(i)->setEnabled(enabled);
        losses_->label(i)->setEnabled(enabled);
    }
}

void FrmSprav2::UpdateCompositionCaption() {
    compositionFrame_->setTitle(QStringLiteral("Химический состав на ") + grams_->text() +
                                QStringLiteral(" г:"));
}

void FrmSprav2::MarkModified() {
    state_.modified = true;
    setWindowModified(true);
}

// Compares the field with its tag and can only set the modified mark, never clear it: going back
// to the loaded value leaves the card modified. With the tag "3", position 3 changes nothing and
// position 5 marks the card. Typed list text counts as a change whatever the position is.
void FrmSprav2::OnFieldChanged(int field, bool typed) {
    if (loading_) {
        return;
    }
    const FormField& formField = formFields_[static_cast<std::size_t>(field)];
    // A list compares its position with the number its tag holds ("" counts as 0).
    const bool changed =
        typed || (formField.kind == FieldKind::List
                      ? form_->listIndex(field) != static_cast<int>(jet::Val(form_->tag(field)))
                      : form_->text(field) != form_->tag(field));
    if (changed) {
        MarkModified();
    }
}

// Moves on from box `index`; area 0 is the form, 1 the composition panel, any other value the
// losses. After the last form field comes the first composition box that is visible, and after the
// last box of a panel the OK button.
void FrmSprav2::FocusNextField(int index, int area) {
    int next = index + 1;
    if (area == 0) {
        // Only one heading is stepped over, so the field table must not put two in a row: from
        // field 4 with a heading at 5, the focus goes to 6.
        if (next < form_->count() &&
            formFields_[static_cast<std::size_t>(next)].kind == FieldKind::Heading) {
            ++next;
        }
        if (next < form_->count()) {
            form_->focusField(next);
            return;
        }
        for (int i = 0; i < composition_->count(); ++i) {
            if (composition_->box(i)->isVisible()) {
                composition_->focusBox(i);
                return;
            }
        }
        return;
    }
    NutrientPanel* panel = area == 1 ? composition_ : losses_;
    if (next < panel->count()) {
        panel->focusBox(next);
    } else {
        ok_->setFocus();
    }
}

// Waits for the event loop because the callers run while the focus is still moving to another
// control; setting it at once would be undone by that move. The guard covers a control deleted in
// the meantime, and `this` as context drops the call if the editor is gone.
void FrmSprav2::RefocusLater(QWidget* control, bool selectAll) {
    QPointer<QWidget> guard(control);
    QTimer::singleShot(0, this, [guard, selectAll] {
        if (!guard) {
            return;
        }
        guard->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(guard.data())) {
            if (selectAll) {
                edit->selectAll();
            } else {
                edit->setCursorPosition(0);
            }
        }
    });
}

void FrmSprav2::OnFieldLeft(int field) {
    if (QComboBox* combo = form_->comboBox(field)) {
        ComboSelectByText(combo, 0);
        // The loss boxes follow the list's text, so they are updated after the typed text has been
        // applied.
        if (field == FieldIndexByCaption(formFields_, QStringLiteral("Вид обработки"))) {
            ApplyProcessingKind();
        }
        return;
    }
    const FormField& formField = formFields_[static_cast<std::size_t>(field)];
    QLineEdit* edit = form_->textBox(field);
    if (edit == nullptr || formField.format != 2 || edit->text().isEmpty()) {
        return;
    }
    // Only numbers take a decimal comma; names and numbers of cards keep what was typed.
    QString text = edit->text();
    if (text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        edit->setText(text);
    }
    // The leading 0 turns an entry such as ,5 into 0,5 for this check only; the box keeps what was
    // typed.
    const std::optional<double> number = CardNumberValue(QStringLiteral("0") + text.trimmed());
    if (!number) {
        ui::MsgBox(LeftFieldMessage(formField.caption, kNumberMessage), ui::Icon::Warning);
        RefocusLater(edit, true);
    } else if (*number < 0) {
        ui::MsgBox(LeftFieldMessage(formField.caption, kNegativeMessage), ui::Icon::Information);
    }
}

void FrmSprav2::OnBoxLeft(NutrientPanel* panel, int index) {
    QLineEdit* edit = panel->box(index);
    QString text = edit->text();
    // An empty box is accepted as it is.
    if (text.isEmpty()) {
        return;
    }
    if (text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        edit->setText(text);
    }
    if (!CardNumberValue(text)) {
        ui::MsgBox(LeftFieldMessage(panel->entry(index).caption, kNumberMessage),
                   ui::Icon::Warning);
        RefocusLater(edit, true);
    }
}

// Checks the grams in turn for overflow, a negative value, and zero or a fraction. Each refusal
// returns the focus to the box and leaves the composition title as it was; only an accepted number
// reaches the title.
void FrmSprav2::OnGramsLeft() {
    const QString text = grams_->text().trimmed();
    double grams = 0;
    try {
        grams = jet::ValLocal(text);
    } catch (const jet::Error& error) {
        // Past the range of a double.
        ui::MsgBox(LeftFieldMessage(kGramsCaption, error.description()), ui::Icon::Warning);
        RefocusLater(grams_, false);
        return;
    }
    if (grams < 0) {
        ui::MsgBox(LeftFieldMessage(kGramsCaption, kNegativeMessage), ui::Icon::Information);
        RefocusLater(grams_, true);
        return;
    }
    // The grams are whole: a fraction is refused as 0 is.
    double whole = 0;
    // ParseNumber has to succeed before `whole` is read, which the order of the || conditions
    // ensures. A value of 100 passes, while 2.5 is refused because its truncated value is 2.
    if (grams == 0 || !jet::ParseNumber(text, &whole) || whole != std::trunc(whole)) {
        ui::MsgBox(LeftFieldMessage(kGramsCaption, QStringLiteral("Введите целое число. Здесь "
                                                                  "можно вводить только цифры!")),
                   ui::Icon::Warning);
        RefocusLater(grams_, false);
        return;
    }
    UpdateCompositionCaption();
}

void FrmSprav2::Recalculate() {
    if (!RequireCardSaved(false, true)) {
        return;
    }
    std::vector<std::optional<QString>> shown;
    SkipAndLogErrors(
        [&] { shown = CompositionForGrams(database_, state_.cardId, nutrients_, grams_->text()); });
    // An entry without a value leaves its box alone, and a failed calculation leaves `shown`
    // empty, so nothing on the card changes.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]) {
            composition_->setText(static_cast<int>(i), *shown[i]);
        }
    }
}

void FrmSprav2::Form_Activate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), true);
    port.SetStatusText(QString());
    if (!RecalculatedComposition.empty()) {
        // Values of a recalculation are shown without marking the card.
        const bool wasLoading = loading_;
        loading_ = true;
        for (std::size_t k = 0; k < RecalculatedComposition.size(); ++k) {
            composition_->setText(static_cast<int>(k), FigureText(RecalculatedComposition[k]));
        }
        // Cleared once shown, or the next activation would write the same figures over later
        // edits.
        RecalculatedComposition.clear();
        loading_ = wasLoading;
    }
    FillIngredientList();
    // Returns to the record last worked on, in whichever of the two lists was edited last.
    if (CurrentRecordId != 0) {
        QTreeWidget* list = ingredientListEdited_ ? ingredients_ : outputs_;
        SelectRowByKey(list, CurrentRecordId);
        list->setFocus();
    }
}

// Ctrl+Enter saves without moving the focus, so the list being typed in gets its leave handling
// here. With the focus outside the form fieldOf gives -1, and comboBox must then return null.
void FrmSprav2::ApplyTypedCombo() {
    const int field = form_->fieldOf(QApplication::focusWidget());
    if (form_->comboBox(field) != nullptr) {
        OnFieldLeft(field);
    }
}

bool FrmSprav2::HandleWindowKey(QObject* watched, QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = CommandModifiers(event);
    if (IsEnterKey(event) && mods == Qt::ControlModifier) {
        ApplyTypedCombo();
        Ok_Click();
        close();
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        close();
        // Still being visible after close() means that closing was refused; only then is Esc
        // passed on to the list.
        if (isVisible() && (watched == ingredients_ || watched == outputs_)) {
            ListKeyDown(static_cast<QTreeWidget*>(watched), event);
        }
        return true;
    }
    if ((watched == ingredients_ || watched == outputs_) && mods == Qt::NoModifier) {
        const int key = event->key();
        if (key == Qt::Key_Insert || key == Qt::Key_F9 || key == Qt::Key_Delete ||
            IsEnterKey(event)) {
            ListKeyDown(static_cast<QTreeWidget*>(watched), event);
            return true;
        }
    }
    return false;
}

bool FrmSprav2::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (HandleWindowKey(watched, static_cast<QKeyEvent*>(event))) {
                return true;
            }
            break;
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Handled on release because the list moves its current row on the press, so the
            // status is that of the new row.
            if ((watched == ingredients_ || watched == outputs_) &&
                (key == Qt::Key_Up || key == Qt::Key_Down)) {
                ShowRowStatus(static_cast<QTreeWidget*>(watched));
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            for (int i = 0; i < form_->count(); ++i) {
                QPlainTextEdit* text = form_->longTextBox(i);
                // Mouse events of a text box with scrolling arrive at its viewport, not at the box
                // itself.
                if (text != nullptr && watched == text->viewport()) {
                    EditLongText(i);
                    return true;
                }
            }
            break;
        case QEvent::FocusIn:
            if (watched == grams_) {
                // Delayed so that the mouse press that gave the focus does not clear the selection
                // again.
                QTimer::singleShot(0, grams_, [this] { grams_->selectAll(); });
            }
            break;
        case QEvent::FocusOut:
            if (watched == grams_) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // Opening a context menu or switching to another window also takes the focus away,
                // but the user has not finished with the box then, so no check is made.
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                    OnGramsLeft();
                }
            }
            break;
        default:
            break;
    }
    // HandleWindowKey has let a plain Enter through by now. Moving the focus to the first
    // composition box triggers the FocusOut check above, which can bring the focus back to the
    // grams.
    if (watched == grams_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key) && CommandModifiers(key) == Qt::NoModifier) {
            composition_->focusBox(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes keys that reach the window itself; with `this` as the watched object the list keys do not
// apply.
void FrmSprav2::keyPressEvent(QKeyEvent* event) {
    if (!HandleWindowKey(this, event)) {
        QWidget::keyPressEvent(event);
    }
}

// The database is asked for each time an editor is opened, not at registration, and the opener
// receives null when the load fails.
void RegisterTechCardEditor() {
    RegisterWindowClass(ref_mode::CardEditor,
                        []() -> QWidget* { return FrmSprav2::Create(AppDatabase()); });
}
