/*
 * Builds a modal form that collects the answers for one card import and checks them before
 * anything is handed back. The constructor creates the controls, prefills them from the given
 * parameters and the XML outputs, and wires their signals to the handlers below. Combo box choices
 * are judged through ChoiceData, both for the live hints and for the final check. Ok_Click
 * validates the whole form first and then writes into the caller's structure, so a refused OK
 * leaves that structure untouched. Enter and Esc from the child controls pass through the event
 * filter into HandleKey, which moves the focus, confirms or rejects.
 */
#include "packages/imp_car.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

#include "common/action_log.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "packages/xml_package.h"
#include "platform/jet/error.h"

namespace {

// Number of diet boxes in one grid column. The constructor's placement and the ranges in
// Cmd1_Click both depend on it, so the two stay in step.
constexpr int kDietBlock = 15;

// Makes the list editable, so text that matches no item can be typed; ChoiceData then reports such
// text as a new row.
void FillChoices(QComboBox* list, const std::vector<ImportChoice>& choices) {
    list->setEditable(true);
    for (const ImportChoice& choice : choices) {
        list->addItem(choice.text, choice.data);
    }
}

// The chosen item's data; -1 when nothing valid is chosen, 0 for typed text of a new row.
int ChoiceData(const QComboBox* list) {
    const int index = list->currentIndex();
    // Typing into an editable combo box can leave currentIndex on the earlier item, so the index
    // alone proves nothing. Comparing the texts detects this: with "Soups" selected and "Soups 2"
    // typed, the index still points at "Soups" but the result is 0.
    if (index < 0 || list->itemText(index) != list->currentText()) {
        return list->currentText().isEmpty() ? -1 : 0;
    }
    return list->itemData(index).toInt();
}

}  // namespace

// Both the check and the final write in Ok_Click parse through here, so the stored number is the
// one that was checked. Overflow becomes NaN, which fails the isfinite tests there; any other
// error goes on to the caller.
double ReadTypedOutput(const QString& text) {
    try {
        return packages::ReadNumber(text, true);
    } catch (const jet::Error& error) {
        // A typed number past the range of a double is no output; OK refuses it.
        if (error.number() != jet::kOverflow) {
            throw;
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Keeps a reference to `params`, which therefore has to outlive the dialog. The XML outputs are
// copied, because Cmm1_Click reads them long after `setup` may be gone.
ImpCar::ImpCar(CardImportParams& params, const Setup& setup, QWidget* parent)
    : QDialog(parent), params_(params), xmlOutputs_(setup.xmlOutputs) {
    setWindowTitle(QStringLiteral("Параметры импорта"));
    auto* outer = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;
    outer->addLayout(main);
    auto* form = new QFormLayout;
    main->addLayout(form);
    // Returns the widget it names, so creation, naming and assignment to a member fit in one
    // expression.
    const auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    name_ = named(new QLineEdit(params.ImportCardName, this), "Text3");
    number_ = named(new QLineEdit(params.ImportCardNumber, this), "Text2");
    recipeNumber_ = named(new QLineEdit(params.ImportRecipeNumber, this), "Text6");
    form->addRow(QStringLiteral("Название технологической карты"), name_);
    form->addRow(QStringLiteral("Номер карты"), number_);
    form->addRow(QStringLiteral("Номер рецептуры"), recipeNumber_);
    // Builds one upper list with its hint label below it. `combo` and `hint` are references to the
    // members, so they are assigned before the handlers copy the pointers.
    const auto list = [&](QComboBox*& combo, QLabel*& hint, const char* name, const char* hintName,
                          const QString& caption, const std::vector<ImportChoice>& choices,
                          const QString& newText) {
        combo = named(new QComboBox(this), name);
        FillChoices(combo, choices);
        hint = named(new QLabel(this), hintName);
        form->addRow(caption, combo);
        form->addRow(QString(), hint);
        // Both signals are needed: typing changes the text without necessarily changing the index,
        // while picking another item changes the index. The list is filled before connecting, so
        // the call at the end sets the first hint.
        ConnectGuarded(combo, &QComboBox::currentIndexChanged, this,
                       [this, combo, hint, newText] { UpdateHint(combo, hint, newText); });
        ConnectGuarded(combo, &QComboBox::editTextChanged, this,
                       [this, combo, hint, newText] { UpdateHint(combo, hint, newText); });
        UpdateHint(combo, hint, newText);
    };
    list(collection_, collectionHint_, "Combo1", "Label5", QStringLiteral("Сборник рецептур"),
         setup.collections, QStringLiteral("Новый сборник"));
    list(category_, categoryHint_, "Combo4", "Label10", QStringLiteral("Категория блюд"),
         setup.categories, QStringLiteral("Новая категория"));
    list(culinary_, culinaryHint_, "Combo2", "Label6", QStringLiteral("Вид обработки"),
         setup.culinaryKinds, QStringLiteral("Новый вид"));

    tabs_ = named(new QTabBar(this), "TabStrip1");
    main->addWidget(tabs_);
    auto* tabForm = new QFormLayout;
    main->addLayout(tabForm);
    // The fields of every tab share one form layout; TabStrip1_Click later shows those of the
    // selected tab and hides the others.
    for (const auto& [id, typeName] : setup.eaterTypes) {
        tabs_->addTab(typeName);
        TabRow row;
        row.eaterTypeId = id;
        row.xmlType = named(new QComboBox(this), "Cmm1");
        for (std::size_t i = 0; i < xmlOutputs_.size(); ++i) {
            // The item's data is its position in xmlOutputs_, which Cmm1_Click uses to find the
            // outputs again.
            row.xmlType->addItem(xmlOutputs_[i].shortName, static_cast<int>(i));
        }
        row.output1 = named(new QLineEdit(this), "Text1");
        row.output2 = named(new QLineEdit(this), "Text4");
        row.output3 = named(new QLineEdit(this), "Text5");
        // The position this row takes after the push_back below. The handler captures the index
        // and not a pointer to the row, since tabRows_ may reallocate as it grows. Connecting
        // after the items are added also keeps Cmm1_Click from running before its row exists.
        const int index = static_cast<int>(tabRows_.size());
        ConnectGuarded(row.xmlType, &QComboBox::currentIndexChanged, this,
                       [this, index] { Cmm1_Click(index); });
        tabForm->addRow(QStringLiteral("Тип довольствующегося из XML"), row.xmlType);
        tabForm->addRow(QStringLiteral("Выход1 блюда из XML"), row.output1);
        tabForm->addRow(QStringLiteral("Выход2 блюда из XML"), row.output2);
        tabForm->addRow(QStringLiteral("Выход3 блюда из XML"), row.output3);
        tabRows_.push_back(row);
    }
    for (std::size_t i = 0; i < tabRows_.size(); ++i) {
        // Each tab takes the XML type of its own short name when the card has one.
        QComboBox* xmlType = tabRows_[i].xmlType;
        const int same = xmlType->findText(tabs_->tabText(static_cast<int>(i)));
        // Going through -1 makes the next call a real change. A filled list may already stand at
        // 0, and setting 0 again would emit no signal, leaving the output fields blank. The -1
        // step itself changes no output, because Cmm1_Click returns when there is no current data.
        xmlType->setCurrentIndex(-1);
        xmlType->setCurrentIndex(same >= 0 ? same : (xmlType->count() > 0 ? 0 : -1));
    }
    ConnectGuarded(tabs_, &QTabBar::currentChanged, this, &ImpCar::TabStrip1_Click);
    // The tabs were added before the signal was connected, so the first show and hide pass is made
    // by hand.
    TabStrip1_Click();

    auto* buttons = new QHBoxLayout;
    ok_ = named(new QPushButton(QStringLiteral("OK"), this), "Ok");
    cancel_ = named(new QPushButton(QStringLiteral("Отмена"), this), "Cancel");
    // Keeps QDialog from treating the buttons as automatic defaults for Enter, which here moves
    // the focus from field to field.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    main->addLayout(buttons);
    ConnectGuarded(ok_, &QPushButton::clicked, this, &ImpCar::Ok_Click);
    ConnectGuarded(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The diet panel: its marks are not part of the answers, and it stays out of sight.
    auto* dietPanel = new QGroupBox(QStringLiteral("Диеты:"), this);
    auto* dietGrid = new QGridLayout(dietPanel);
    for (std::size_t i = 0; i < setup.diets.size(); ++i) {
        auto* box = named(new QCheckBox(setup.diets[i], dietPanel), "Ch1");
        // Boxes fill a column of 15 and then the next, and every pair of columns reuses the same
        // cells. Box 37 goes to row 7, column 0 (37 / 15 = 2, 2 % 2 = 0), the same cell as box 7;
        // Cmd1_Click keeps such boxes from showing together.
        dietGrid->addWidget(box, static_cast<int>(i % kDietBlock),
                            static_cast<int>(i / kDietBlock) % 2);
        diets_.push_back(box);
    }
    dietBack_ = named(new QPushButton(QStringLiteral("<"), dietPanel), "Cmd1");
    dietForward_ = named(new QPushButton(QStringLiteral(">"), dietPanel), "Cmd1");
    markAll_ = named(new QPushButton(QStringLiteral("+"), dietPanel), "Отметить");
    clearAll_ = named(new QPushButton(QStringLiteral("--"), dietPanel), "Отметить");
    markAll_->setToolTip(QStringLiteral("Отметить все"));
    clearAll_->setToolTip(QStringLiteral("Отметить все"));
    auto* dietButtons = new QHBoxLayout;
    for (QPushButton* button : {dietBack_, dietForward_, markAll_, clearAll_}) {
        button->setAutoDefault(false);
        dietButtons->addWidget(button);
    }
    // The box rows are 0 to 14, so this row lies just below them and spans both columns.
    dietGrid->addLayout(dietButtons, kDietBlock, 0, 1, 2);
    ConnectGuarded(dietBack_, &QPushButton::clicked, this, [this] { Cmd1_Click(0); });
    ConnectGuarded(dietForward_, &QPushButton::clicked, this, [this] { Cmd1_Click(1); });
    ConnectGuarded(markAll_, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : diets_)
            box->setChecked(true);
    });
    ConnectGuarded(clearAll_, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : diets_)
            box->setChecked(false);
    });
    outer->addWidget(dietPanel);
    dietPanel->hide();
    // An index that is neither 0 nor 1 moves nothing and just applies the visibility for the first
    // pair of columns.
    Cmd1_Click(-1);
    // Has to come after all controls are built: findChildren walks the whole tree as it is now,
    // including the line edits inside the editable lists, and a widget added later would not be
    // filtered.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

// Shows the text when OK would take the entry as a new row, and clears the hint for an existing
// row or an empty field.
void ImpCar::UpdateHint(QComboBox* list, QLabel* hint, const QString& text) {
    hint->setText(ChoiceData(list) == 0 ? text : QString());
}

// Hidden fields keep their contents, and Ok_Click reads them for all tabs, not just the visible
// one.
void ImpCar::TabStrip1_Click() {
    const int selected = tabs_->currentIndex();
    for (std::size_t i = 0; i < tabRows_.size(); ++i) {
        const bool shown = static_cast<int>(i) == selected;
        for (QWidget* widget :
             std::initializer_list<QWidget*>{tabRows_[i].xmlType, tabRows_[i].output1,
                                             tabRows_[i].output2, tabRows_[i].output3}) {
            widget->setVisible(shown);
        }
    }
}

// Copies the chosen XML entry's outputs into the fields of tab `i`, replacing whatever was typed
// there. Without a valid entry the fields stay as they are.
void ImpCar::Cmm1_Click(int i) {
    const TabRow& row = tabRows_[static_cast<std::size_t>(i)];
    const int entry =
        row.xmlType->currentData().isValid() ? row.xmlType->currentData().toInt() : -1;
    if (entry < 0 || entry >= static_cast<int>(xmlOutputs_.size())) {
        return;
    }
    const XmlEaterOutput& outputs = xmlOutputs_[static_cast<std::size_t>(entry)];
    row.output1->setText(QString::number(outputs.output1));
    row.output2->setText(QString::number(outputs.output2));
    row.output3->setText(QString::number(outputs.output3));
}

void ImpCar::Cmd1_Click(int index) {
    const int boxes = static_cast<int>(diets_.size());
    // The first column of the last pair, always even. With 30 boxes it is 29 / 15 = 1, then 1 / 2
    // * 2 = 0, so there is one page; with 31 boxes it is 30 / 15 = 2, giving 2 and a second page.
    const int lastPair = boxes == 0 ? 0 : ((boxes - 1) / kDietBlock) / 2 * 2;
    if (index == 1) {
        dietColumn_ = std::min(dietColumn_ + 2, lastPair);
    } else if (index == 0) {
        dietColumn_ = std::max(dietColumn_ - 2, 0);
    }
    for (int i = 0; i < boxes; ++i) {
        // Shows two blocks starting at dietColumn_: for column 2 these are boxes 30 to 59.
        diets_[static_cast<std::size_t>(i)]->setHidden(
            i < dietColumn_ * kDietBlock || i > dietColumn_ * kDietBlock + 2 * kDietBlock - 1);
    }
}

void ImpCar::Ok_Click() {
    const auto refuse = [](const QString& text, QWidget* focus) {
        ui::MsgBox(text, ui::Icon::Warning);
        focus->setFocus();
    };
    if (name_->text().isEmpty()) {
        return refuse(QStringLiteral("Обязательно заполните название технологической карты."),
                      name_);
    }
    if (number_->text().isEmpty()) {
        return refuse(QStringLiteral("Обязательно заполните номер технологической карты."),
                      number_);
    }
    if (ChoiceData(collection_) == -1) {
        return refuse(QStringLiteral("Обязательно выберите сборник рецептур."), collection_);
    }
    if (ChoiceData(category_) == -1) {
        return refuse(QStringLiteral("Обязательно выберите категорию блюд."), category_);
    }
    if (ChoiceData(culinary_) == -1) {
        return refuse(QStringLiteral("Обязательно выберите вид кулинарной обработки."), culinary_);
    }
    // Every tab, the last one included, needs a positive output.
    for (std::size_t i = 0; i < tabRows_.size(); ++i) {
        const TabRow& row = tabRows_[i];
        const double first = ReadTypedOutput(row.output1->text());
        // The negated comparison also refuses NaN, which a plain `first <= 0` would let through.
        // The second and third outputs may be zero but have to be finite.
        if (!(first > 0) || !std::isfinite(first) ||
            !std::isfinite(ReadTypedOutput(row.output2->text())) ||
            !std::isfinite(ReadTypedOutput(row.output3->text()))) {
            ui::MsgBox(QStringLiteral("Выход блюда должен быть больше нуля."), ui::Icon::Warning);
            // Brings the refused tab to the front; the currentChanged handler then shows its
            // fields.
            tabs_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    // Reached after every check has passed; nothing above this point changes the caller's data.
    DialogConfirmed = -1;
    params_.ImportCardName = name_->text();
    params_.ImportCardNumber = number_->text();
    params_.ImportRecipeNumber = recipeNumber_->text();
    // Writes either the id or the new name. The one not written keeps the value it had before the
    // dialog.
    const auto take = [](QComboBox* list, int& id, QString& newName) {
        const int data = ChoiceData(list);
        if (data == 0) {
            newName = list->currentText();
        } else {
            id = data;
        }
    };
    take(collection_, params_.ImportCollectionId, params_.ImportCollectionName);
    take(category_, params_.ImportCategoryId, params_.ImportCategoryName);
    take(culinary_, params_.ImportCulinaryId, params_.ImportCulinaryName);
    // Without tabs the caller's outputs are kept; otherwise they are replaced by one row per tab,
    // in tab order.
    if (!tabRows_.empty()) {
        params_.ImportCardOutputs.clear();
        for (const TabRow& row : tabRows_) {
            params_.ImportCardOutputs.push_back(
                {row.eaterTypeId, ReadTypedOutput(row.output1->text()),
                 ReadTypedOutput(row.output2->text()), ReadTypedOutput(row.output3->text())});
        }
    }
    LogAction(QStringLiteral("Импорт карты XML"));
    accept();
}

// Enter walks the upper fields in this order, then the fields of the current tab, then OK.
void ImpCar::FocusNextField() {
    QWidget* focused = focusWidget();
    const std::vector<QWidget*> upper{name_,       number_,   recipeNumber_,
                                      collection_, category_, culinary_};
    for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
        // Focus on a direct child of a combo box, such as its line edit, counts as focus on the
        // combo box.
        if (focused == upper[i] || (focused != nullptr && focused->parentWidget() == upper[i])) {
            upper[i + 1]->setFocus();
            return;
        }
    }
    // currentIndex is -1 when there are no tabs; the clamp gives a usable index, and the empty
    // check below still guards the access.
    const int tab = std::max(tabs_->currentIndex(), 0);
    if (focused == culinary_ || (focused != nullptr && focused->parentWidget() == culinary_)) {
        if (!tabRows_.empty()) {
            tabRows_[static_cast<std::size_t>(tab)].xmlType->setFocus();
        }
        return;
    }
    for (const TabRow& row : tabRows_) {
        // Output 3 leads straight to OK and not to the next tab. OK has no successor in the chain,
        // so it falls through to the click below.
        const std::vector<QWidget*> chain{row.xmlType, row.output1, row.output2, row.output3, ok_};
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            if (focused == chain[i]) {
                chain[i + 1]->setFocus();
                return;
            }
        }
    }
    if (focused == ok_) {
        ok_->click();
    } else if (focused == cancel_) {
        name_->setFocus();
    }
}

// Returning true stops the key before the control sees it, so Enter or Esc is not handled a second
// time.
bool ImpCar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the dialog itself, for example when no child has the focus.
void ImpCar::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) {
        QDialog::keyPressEvent(event);
    }
}

// Returns true when the key was used. Other combinations, such as Shift+Enter, return false and
// take their normal route.
bool ImpCar::HandleKey(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier; dropping it lets the exact comparisons
    // below treat both Enter keys alike.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::ControlModifier) {
        Ok_Click();
    } else if (enter && modifiers == Qt::NoModifier) {
        FocusNextField();
    } else if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        reject();
    } else {
        return false;
    }
    return true;
}
