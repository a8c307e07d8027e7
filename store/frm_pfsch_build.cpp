/*
 * Creates the editor's widgets empty and connects them; the loading code puts the values in
 * afterwards. BuildWindow needs the kind's layout and calls BuildToolbar and BuildHeader where
 * their parts belong. BuildHeader fills `controls_`, `labels_` and `tags_` by the layout's index,
 * which the rest of the class relies on. The handlers written out here test `formLoading_` before
 * they mark the document modified.
 */
#include "store/frm_pfsch.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "common/child_window.h"
#include "common/choice_lists.h"
#include "common/combo_box_helpers.h"
#include "common/date_box.h"
#include "common/guarded_connect.h"
#include "common/ref_mode.h"
#include "common/text_length.h"

// The editor's controls: the toolbar, the header's fields by the kind's layout, the list of
// lines, the totals, the comment and the buttons, each wired to its reaction.

namespace {

// The toolbar's buttons, in order, with their tool tips and images; a separator has no tip.
struct ToolButton {
    // Becomes the action's object name, by which ToolAction finds it, and the argument of
    // Toolbar1_ButtonClick.
    const char* key;
    const char* tip;
    const char* icon;
};
// Separators have keys too, so that ApplyToolbarOfKind can hide one together with its buttons.
constexpr ToolButton kToolButtons[] = {
    {"keyAdd", "Новая строка (Insert)", "document-new"},
    {"keyEdit", "Изменить (открыть) (Enter)", "document-open"},
    {"keyCopy", "Копировать строку (F9)", "edit-copy"},
    {"keyDel", "Удалить строку (Delete)", "edit-delete"},
    {"keyAllDay", "Удалить все строки", "edit-clear"},
    {"keySep", nullptr, nullptr},
    {"keyUp", "Переместить строку вверх", "go-up"},
    {"keyDown", "Переместить строку вниз", "go-down"},
    {"keySepUD", nullptr, nullptr},
    {"keyPrint", "Печать", "document-print"},
    {"keySepUpdate", nullptr, nullptr},
    {"keyUpdateSumma", "Пересчитывать стоимость меню на дату документа", "view-refresh"},
};

}  // namespace

// The frame and its layout must exist before BuildHeader, which adds its grid to that layout; the
// list comes after it and so stands below the fields.
void frmPFSch::BuildWindow() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    BuildToolbar();
    outer->addWidget(toolbar_);

    frame_ = new QGroupBox(QStringLiteral("Данные по документу:"), this);
    outer->addWidget(frame_, 1);
    auto* inside = new QVBoxLayout(frame_);
    BuildHeader();

    list_ = new QTreeWidget(frame_);
    list_->setObjectName(QStringLiteral("Спр"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->installEventFilter(this);
    // A double click on an empty list adds a row, so it is taken from the list's area.
    list_->viewport()->installEventFilter(this);
    inside->addWidget(list_, 1);

    summa_ = new QLabel(frame_);
    summa_->setObjectName(QStringLiteral("Summa"));
    summa_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inside->addWidget(summa_);
    unpricedNote_ = new QLabel(frame_);
    unpricedNote_->setObjectName(QStringLiteral("SummaNote"));
    unpricedNote_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long list of products wraps instead of widening the window.
    unpricedNote_->setWordWrap(true);
    unpricedNote_->hide();
    inside->addWidget(unpricedNote_);

    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(new QLabel(QStringLiteral("Комментарий:"), frame_));
    comment_ = new QLineEdit(frame_);
    comment_->setObjectName(QStringLiteral("Text4"));
    // Loading sets the text before `commentTag_`, so without the flag opening a document with a
    // comment would mark it modified.
    ConnectGuarded(comment_, &QLineEdit::textChanged, this, [this] {
        if (!formLoading_ && comment_->text() != commentTag_) {
            MarkModified();
        }
    });
    commentRow->addWidget(comment_, 1);
    inside->addLayout(commentRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), frame_);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), frame_);
    print_ = new QPushButton(QStringLiteral("Печать"), frame_);
    for (QPushButton* button : {ok_, cancel_, print_}) {
        // Push buttons in a QDialog are auto-default, and Enter in a field would press one of
        // them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    print_->setObjectName(QStringLiteral("bPrint"));
    ConnectGuarded(ok_, &QPushButton::clicked, this, &frmPFSch::OkClicked);
    // Cancel closes the window as its close box does, so both go through closeEvent.
    ConnectGuarded(cancel_, &QPushButton::clicked, this, &QWidget::close);
    ConnectGuarded(print_, &QPushButton::clicked, this, &frmPFSch::bPrint_Click);
    inside->addLayout(buttons);
    resize(900, 600);
}

// Makes the buttons for all kinds alike; ApplyToolbarOfKind later hides those this kind does not
// use.
void frmPFSch::BuildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    for (const ToolButton& button : kToolButtons) {
        QAction* action = button.tip == nullptr
                              ? toolbar_->addSeparator()
                              : toolbar_->addAction(
                                    QIcon::fromTheme(QString::fromLatin1(button.icon)), QString());
        action->setObjectName(QString::fromLatin1(button.key));
        if (button.tip != nullptr) {
            action->setToolTip(QString::fromUtf8(button.tip));
            const QString key = action->objectName();
            ConnectGuarded(action, &QAction::triggered, this,
                           [this, key] { Toolbar1_ButtonClick(key); });
        }
    }
    updateSumma_ = ToolAction(QStringLiteral("keyUpdateSumma"));
    updateSumma_->setCheckable(true);
    // A click also sends `triggered`, after `toggled`, so Toolbar1_ButtonClick runs for this key
    // as well.
    ConnectGuarded(updateSumma_, &QAction::toggled, this, [this] { ref(); });
    cms_ = new QComboBox(toolbar_);
    cms_->setObjectName(QStringLiteral("CmS"));
    cms_->setMinimumContentsLength(24);
    // Qt shows and hides a toolbar's widget through this action, which stays hidden until
    // ApplyToolbarOfKind shows it for a day menu.
    QAction* holder = toolbar_->addWidget(cms_);
    holder->setObjectName(QStringLiteral("keySSSS"));
    holder->setVisible(false);
    // `activated` is sent for the user's choice and not for setCurrentIndex, so restoring the
    // stored basis starts nothing.
    ConnectGuarded(cms_, &QComboBox::activated, this, [this] { CostBasisChosen(); });
}

QAction* frmPFSch::ToolAction(const QString& key) const {
    return ToolbarAction(toolbar_, key);
}

// Works in two passes. Filling a combo in BuildControl changes its index, which reaches no handler
// because nothing is connected yet, and a handler that does run finds `controls_` and `tags_`
// complete.
void frmPFSch::BuildHeader() {
    auto* grid = new QGridLayout;
    // The empty third column takes the spare width, so the fields do not stretch.
    grid->setColumnStretch(2, 1);
    const int count = static_cast<int>(layout_.header.size());
    for (int i = 0; i < count; ++i) {
        const HeaderField& field = layout_.header[i];
        auto* label = new QLabel(field.caption, frame_);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* control = BuildControl(field);
        control->setObjectName(QStringLiteral("Field%1").arg(i));
        control->installEventFilter(this);
        grid->addWidget(label, i, 0);
        grid->addWidget(control, i, 1);
        labels_.push_back(label);
        controls_.push_back(control);
    }
    // An unset tag equals no text, not even an empty one.
    tags_.assign(count, std::nullopt);
    for (int i = 0; i < count; ++i) {
        QWidget* control = controls_[i];
        if (auto* text = qobject_cast<QLineEdit*>(control)) {
            ConnectGuarded(text, &QLineEdit::textChanged, this, [this, i] { FieldChanged(i); });
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            ConnectGuarded(combo, &QComboBox::currentIndexChanged, this,
                           [this, i] { FieldChanged(i); });
            // Typed text is not yet a chosen item, so it marks the document without going through
            // FieldChanged.
            ConnectGuarded(combo, &QComboBox::editTextChanged, this, [this] {
                if (!formLoading_) {
                    MarkModified();
                }
            });
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            ConnectGuarded(check, &QCheckBox::toggled, this, [this, i] { FieldChanged(i); });
        } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
            // QDateEdit and QTimeEdit share this base, so one branch serves both. The signal comes
            // with every step of the value and therefore just sets the mark.
            ConnectGuarded(picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
                if (!formLoading_) {
                    MarkModified();
                }
            });
            ConnectGuarded(picker, &QDateTimeEdit::editingFinished, this, [this, i, picker] {
                // editingFinished comes on Enter and on leaving the field, changed or not. With
                // the tag at 08:00:00, leaving 08:00:00 does nothing, while 09:30:00 is recorded
                // and may list the rows again.
                if (formLoading_ || tags_[i] == picker->text()) {
                    return;
                }
                tags_[i] = picker->text();
                if (layout_.kind == ref_mode::DayMenus && updateSumma_->isChecked()) {
                    ref();
                }
            });
        }
    }
    // The cast holds because BuildWindow gave the frame a QVBoxLayout beforehand.
    static_cast<QVBoxLayout*>(frame_->layout())->addLayout(grid);
}

// `sizeOrList` has two meanings: the length limit for a line edit and the list to load for a
// combo.
QWidget* frmPFSch::BuildControl(const HeaderField& field) {
    switch (field.control) {
        case HeaderControl::Text: {
            auto* text = new QLineEdit(frame_);
            LimitTextLength(text, field.sizeOrList, field.caption);
            text->setReadOnly(field.locked);
            return text;
        }
        case HeaderControl::TwoRowText: {
            auto* text = new QPlainTextEdit(frame_);
            text->setReadOnly(field.locked);
            // Two lines and 12 pixels more: a line spacing of 16 gives a height of 44.
            text->setFixedHeight(2 * text->fontMetrics().lineSpacing() + 12);
            return text;
        }
        case HeaderControl::Combo: {
            auto* combo = new QComboBox(frame_);
            combo->setEditable(true);
            FillList(combo, field.sizeOrList);
            InstallComboCompletion(combo);
            // Qt selects the first item put into an empty combo; without this an untouched field
            // would look like a choice.
            combo->setCurrentIndex(-1);
            return combo;
        }
        case HeaderControl::Check:
            return new QCheckBox(frame_);
        case HeaderControl::Date:
            return new DateBox(field.caption, frame_);
        case HeaderControl::Time: {
            auto* time = new QTimeEdit(frame_);
            // Tags hold the control's text, so with this format a change of seconds counts as a
            // change.
            time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            return time;
        }
    }
    // Reached for a control kind the switch does not list; BuildHeader uses the result unchecked,
    // so it must not be null.
    return new QWidget(frame_);
}
