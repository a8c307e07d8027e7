#include "cards/field_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

#include "common/choice_lists.h"
#include "common/combo_box_helpers.h"
#include "common/guarded_connect.h"
#include "common/key_press.h"
#include "common/message_box.h"
#include "common/text_length.h"

namespace cards {

namespace {

constexpr int kRowHeight = 360 / kTwipsPerPixel;

}  // namespace

bool IsPlainEnter(const QKeyEvent* key) {
    return IsEnterKey(key) && CommandModifiers(key) == Qt::NoModifier;
}

FieldForm::FieldForm(std::vector<FormField> formFields, QWidget* parent)
    : QWidget(parent), formFields_(std::move(formFields)) {
    Build();
}

void FieldForm::Build() {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setVerticalSpacing(4);
    grid_->setColumnStretch(1, 1);
    controls_.assign(formFields_.size(), Row{});
    const int labelWidth = kFieldLabelWidth / kTwipsPerPixel;
    int row = 0;
    for (std::size_t i = 0; i < formFields_.size(); ++i) {
        const FormField& formField = formFields_[i];
        const int field = static_cast<int>(i);
        auto* label = new QLabel(formField.caption, this);
        controls_[i].label = label;
        if (formField.kind == FieldKind::Heading) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid_->addWidget(label, row, 0, 1, 2);
            ++row;
            continue;
        }
        // A caption wider than the label column wraps onto a second line.
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setFixedWidth(labelWidth);
        QWidget* control = nullptr;
        const int span = formField.kind == FieldKind::LongText ? 2 : 1;
        switch (formField.kind) {
            case FieldKind::Text: {
                auto* edit = new QLineEdit(this);
                LimitTextLength(edit, formField.listKindOrLength, formField.caption);
                edit->setReadOnly(formField.locked);
                ConnectGuarded(edit, &QLineEdit::textChanged, this,
                               [this, field] { emit textChanged(field); });
                control = edit;
                break;
            }
            case FieldKind::List: {
                auto* combo = new QComboBox(this);
                combo->setEditable(true);
                combo->setEnabled(!formField.locked);
                ConnectGuarded(combo, &QComboBox::currentIndexChanged, this,
                               [this, field] { emit listClicked(field); });
                control = combo;
                break;
            }
            case FieldKind::LongText: {
                auto* edit = new QPlainTextEdit(this);
                edit->setReadOnly(formField.locked);
                edit->setTabChangesFocus(true);
                edit->setFixedHeight(2 * kRowHeight + kRowHeight / 2);
                ConnectGuarded(edit, &QPlainTextEdit::textChanged, this,
                               [this, field] { emit textChanged(field); });
                control = edit;
                break;
            }
            case FieldKind::Heading:
                break;
        }
        control->setMinimumWidth(formField.width * kFieldWidthUnit / kTwipsPerPixel);
        // Installed before the completion helpers so that they apply a typed text first: the
        // filter installed last runs first.
        control->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            InstallComboCompletion(combo);
            ConnectGuarded(combo->lineEdit(), &QLineEdit::textEdited, this,
                           [this, field] { emit listTyped(field); });
        }
        label->setBuddy(control);
        controls_[i].control = control;
        grid_->addWidget(label, row, 0, span, 1);
        grid_->addWidget(control, row, 1, span, 1);
        row += span;
    }
    rows_ = row;
    grid_->setRowStretch(row, 1);
}

const FormField& FieldForm::formField(int field) const {
    return formFields_.at(static_cast<std::size_t>(field));
}

QWidget* FieldForm::control(int field) const {
    if (field < 0 || field >= count()) {
        return nullptr;
    }
    return controls_[static_cast<std::size_t>(field)].control;
}

QLineEdit* FieldForm::textBox(int field) const {
    return qobject_cast<QLineEdit*>(control(field));
}

QComboBox* FieldForm::comboBox(int field) const {
    return qobject_cast<QComboBox*>(control(field));
}

QPlainTextEdit* FieldForm::longTextBox(int field) const {
    return qobject_cast<QPlainTextEdit*>(control(field));
}

QLabel* FieldForm::label(int field) const {
    if (field < 0 || field >= count()) {
        return nullptr;
    }
    return controls_[static_cast<std::size_t>(field)].label;
}

int FieldForm::fieldOf(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        for (int i = 0; i < count(); ++i) {
            if (controls_[static_cast<std::size_t>(i)].control == widget) {
                return i;
            }
        }
    }
    return -1;
}

void FieldForm::fillLists() {
    for (int i = 0; i < count(); ++i) {
        if (QComboBox* combo = comboBox(i)) {
            FillList(combo, formField(i).listKindOrLength);
        }
    }
}

QString FieldForm::text(int field) const {
    if (const QLineEdit* edit = textBox(field)) {
        return edit->text();
    }
    if (const QComboBox* combo = comboBox(field)) {
        return combo->currentText();
    }
    if (const QPlainTextEdit* edit = longTextBox(field)) {
        return edit->toPlainText();
    }
    return {};
}

void FieldForm::setText(int field, const QString& text) {
    if (QLineEdit* edit = textBox(field)) {
        edit->setText(text);
    } else if (QComboBox* combo = comboBox(field)) {
        combo->setEditText(text);
    } else if (QPlainTextEdit* edit = longTextBox(field)) {
        edit->setPlainText(text);
    }
}

int FieldForm::listIndex(int field) const {
    const QComboBox* combo = comboBox(field);
    return combo != nullptr ? combo->currentIndex() : -1;
}

std::int32_t FieldForm::itemId(int field) const {
    const QComboBox* combo = comboBox(field);
    if (combo == nullptr || combo->currentIndex() < 0) {
        return 0;
    }
    return combo->currentData().toInt();
}

int FieldForm::selectItemById(int field, std::int32_t id) {
    QComboBox* combo = comboBox(field);
    if (combo == nullptr) {
        return -1;
    }
    for (int k = 0; k < combo->count(); ++k) {
        if (combo->itemData(k).toInt() == id) {
            combo->setCurrentIndex(k);
            return k;
        }
    }
    return -1;
}

void FieldForm::setListIndex(int field, int index) {
    QComboBox* combo = comboBox(field);
    if (combo == nullptr) {
        return;
    }
    combo->setCurrentIndex(index);
    if (index < 0) {
        combo->setEditText(QString());
    }
}

QString FieldForm::tag(int field) const {
    if (field < 0 || field >= count()) {
        return {};
    }
    return controls_[static_cast<std::size_t>(field)].tag;
}

void FieldForm::setTag(int field, const QString& tag) {
    if (field >= 0 && field < count()) {
        controls_[static_cast<std::size_t>(field)].tag = tag;
    }
}

bool FieldForm::focusField(int field) {
    QWidget* target = control(field);
    if (target == nullptr || !target->isVisibleTo(window()) || !target->isEnabled()) {
        return false;
    }
    target->setFocus(Qt::TabFocusReason);
    return true;
}

bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
    const int field = fieldOf(qobject_cast<QWidget*>(watched));
    if (field < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            if (IsPlainEnter(static_cast<QKeyEvent*>(event))) {
                emit enterPressed(field);
                return true;
            }
            break;
        case QEvent::FocusIn:
            emit entered(field);
            if (QLineEdit* edit = textBox(field)) {
                edit->selectAll();
            } else if (QPlainTextEdit* edit = longTextBox(field)) {
                edit->selectAll();
            }
            break;
        case QEvent::FocusOut: {
            // Opening a drop-down list or switching to another window does not leave the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                emit left(field);
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cards
