#include "recordcard/record_card_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "common/combo_box_helpers.h"
#include "common/date_box.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/ref_mode.h"
#include "common/text_length.h"
#include "recordcard/card_editing.h"

// The card's rows of controls: their geometry per mode, the control of each field kind and
// the handlers that pass the user's edits to the field logic.
namespace {

// Twips of the card's geometry to pixels.
constexpr int kTwipsPerPixel = 15;

int ValueWidthUnit(int mode) {
    if (mode == ref_mode::RequirementQuantities || mode == ref_mode::RequirementOutputs ||
        mode == ref_mode::RecipeCollections) {
        return 1800;
    }
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        return 2800;
    }
    return 2200;
}

int ValueLeft(int mode) {
    if (mode == ref_mode::RequirementQuantities || mode == ref_mode::RequirementOutputs ||
        mode == ref_mode::Organization) {
        return 1500;
    }
    if (mode == ref_mode::FryingFatUse) {
        return 3000;
    }
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        return 150;
    }
    return 2500;
}

}  // namespace

void frmSD1::BuildRows() {
    const int mode = state_.mode;
    const bool printCard =
        mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters;
    const int unit = ValueWidthUnit(mode) / kTwipsPerPixel;
    const int labelWidth = ValueLeft(mode) / kTwipsPerPixel;

    auto* rowsWidget = new QWidget;
    auto* grid = new QGridLayout(rowsWidget);
    grid->setVerticalSpacing(4);
    controls_.assign(state_.fields.size(), nullptr);
    labels_.assign(state_.fields.size(), nullptr);
    shownItems_.assign(state_.fields.size(), {});
    for (int i = 0; i < state_.fieldCount(); ++i) {
        const CardField& field = state_.fields[static_cast<std::size_t>(i)];
        const int gridColumn = field.column * 2;
        const int span = field.row.kind == ControlKind::LongText ? 2 : 1;
        if (field.row.kind == ControlKind::Heading) {
            auto* heading = new QLabel(field.row.caption);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(heading, field.slot, gridColumn, 1, 2);
            labels_[static_cast<std::size_t>(i)] = heading;
            continue;
        }
        QWidget* control = BuildControl(i);
        const bool searchText = field.row.role == FieldRole::SearchText;
        if (!printCard && !searchText) {
            auto* label = new QLabel(field.row.caption);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setWordWrap(true);
            label->setMaximumWidth(std::max(labelWidth, 60));
            grid->addWidget(label, field.slot, gridColumn, span, 1);
            labels_[static_cast<std::size_t>(i)] = label;
            if (control != nullptr) {
                label->setBuddy(control);
            }
        }
        if (control == nullptr) {
            continue;
        }
        if (field.row.width > 0 && field.row.kind != ControlKind::Check &&
            field.row.kind != ControlKind::Option) {
            control->setMinimumWidth(field.row.width * unit -
                                     (mode == ref_mode::RecipeCollections ? 3 : 0));
        }
        if (searchText) {
            grid->addWidget(control, field.slot, gridColumn, 1, 2);
        } else if (printCard) {
            grid->addWidget(control, field.slot, gridColumn, 1, 2);
        } else {
            grid->addWidget(control, field.slot, gridColumn + 1, span, 1);
        }
        controls_[static_cast<std::size_t>(i)] = control;
        Connect(i, control);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(grid->columnCount(), 1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rowsWidget);

    ok_ = new QPushButton(state_.okCaption);
    ok_->setObjectName(QStringLiteral("Ok"));
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Отмена"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setAutoDefault(false);
    help_ = new QPushButton(QStringLiteral("Помощь"));
    help_->setObjectName(QStringLiteral("Комманда2"));
    help_->setAutoDefault(false);
    ConnectGuarded(ok_, &QPushButton::clicked, this, &frmSD1::Ok_Click);
    ConnectGuarded(cancel_, &QPushButton::clicked, this, &frmSD1::Cancel_Click);
    ConnectGuarded(help_, &QPushButton::clicked, this, [] { OpenUserManual(); });
    for (QPushButton* button : {ok_, cancel_, help_}) {
        button->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    // As large as the rows need, within the screen; beyond it the rows scroll.
    rowsWidget->adjustSize();
    const QSize wanted = rowsWidget->sizeHint() + QSize(40, 80);
    const QRect screen =
        this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    resize(std::min(wanted.width(), screen.width() - 40),
           std::min(wanted.height(), screen.height() - 80));
}

QWidget* frmSD1::BuildControl(int i) {
    const CardField& field = state_.fields[static_cast<std::size_t>(i)];
    const bool printCard = state_.mode == ref_mode::PrintParameters ||
                           state_.mode == ref_mode::RequirementPrintParameters;
    switch (field.row.kind) {
        case ControlKind::Text:
        case ControlKind::Spinner: {
            auto* edit = new QLineEdit;
            LimitTextLength(edit, field.row.size, field.row.caption);
            return edit;
        }
        case ControlKind::List:
        case ControlKind::TextList: {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            // A comment line's text and a new product-group name are free texts.
            const bool freeText = field.row.role == FieldRole::FreeText;
            if (freeText) {
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);
            } else {
                InstallComboCompletion(combo);
            }
            return combo;
        }
        case ControlKind::Check:
            return new QCheckBox(printCard ? field.row.caption : QString());
        case ControlKind::Date:
            return new DateBox(field.row.caption);
        case ControlKind::Time: {
            auto* time = new QTimeEdit;
            time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            return time;
        }
        case ControlKind::LongText: {
            auto* text = new QPlainTextEdit;
            text->setTabChangesFocus(true);
            text->setFixedHeight(2 * text->fontMetrics().height() + 18);
            return text;
        }
        case ControlKind::Option:
            return new QRadioButton;
        case ControlKind::Password: {
            auto* edit = new QLineEdit;
            edit->setEchoMode(QLineEdit::Password);
            LimitTextLength(edit, field.row.size, field.row.caption);
            return edit;
        }
        case ControlKind::Heading:
            return nullptr;
    }
    return nullptr;
}

void frmSD1::Connect(int i, QWidget* control) {
    control->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        ConnectGuarded(edit, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (refreshing_) {
                return;
            }
            state_.fields[static_cast<std::size_t>(i)].text = text;
            OnTextChanged(state_, i);
            ShowTitle();
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->lineEdit()->installEventFilter(this);
        ConnectGuarded(combo, qOverload<int>(&QComboBox::activated), this,
                       [this, i, combo](int index) {
                           if (refreshing_) {
                               return;
                           }
                           CardField& f = state_.fields[static_cast<std::size_t>(i)];
                           if (f.readOnly) {
                               Refresh();  // a locked list shows its item again
                               return;
                           }
                           f.listIndex = index;
                           f.text = combo->currentText();
                           OnListEvent(database_, state_, i, ListEvent::Click);
                           Refresh();
                       });
        ConnectGuarded(combo->lineEdit(), &QLineEdit::textEdited, this,
                       [this, i, combo](const QString&) {
                           if (refreshing_) {
                               return;
                           }
                           CardField& f = state_.fields[static_cast<std::size_t>(i)];
                           f.text = combo->currentText();
                           const int found = combo->findText(f.text, Qt::MatchExactly);
                           f.listIndex = found;
                           OnListEvent(database_, state_, i, ListEvent::Change);
                           Refresh(i);
                       });
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        ConnectGuarded(box, &QCheckBox::clicked, this, [this, i](bool checked) {
            state_.fields[static_cast<std::size_t>(i)].checked = checked;
            OnCheckClicked(database_, state_, i);
            Refresh();
        });
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        ConnectGuarded(option, &QRadioButton::clicked, this, [this, i] {
            state_.fields[static_cast<std::size_t>(i)].checked = true;
            OnOptionClicked(state_, i);
            Refresh();
        });
    } else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control)) {
        ConnectGuarded(dateTime, &QDateTimeEdit::dateTimeChanged, this,
                       [this, i](const QDateTime& value) {
                           if (refreshing_) {
                               return;
                           }
                           CardField& f = state_.fields[static_cast<std::size_t>(i)];
                           if (f.row.kind == ControlKind::Time) {
                               f.dateTime.setTime(value.time());
                           } else {
                               f.dateTime.setDate(value.date());
                           }
                           OnDateChanged(state_, i);
                           ShowTitle();
                       });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        ConnectGuarded(text, &QPlainTextEdit::textChanged, this, [this, i, text] {
            if (refreshing_) {
                return;
            }
            state_.fields[static_cast<std::size_t>(i)].text = text->toPlainText();
            OnTextChanged(state_, i);
            ShowTitle();
        });
    }
}
