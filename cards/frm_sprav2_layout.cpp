#include "cards/frm_sprav2.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cards/tech_card_layout.h"
#include "common/guarded_connect.h"
#include "common/reference_search.h"
#include "common/shared_state.h"

// The technology card editor's window: toolbar, field form, composition and heat-loss panels,
// the two lists, the tab order and the signals that reach the editor.

using namespace cards;

namespace {

QTreeWidget* MakeList(const ListColumnLayout& layout) {
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    QStringList captions;
    for (const ListColumn& column : layout) {
        captions << column.caption;
    }
    list->setColumnCount(static_cast<int>(layout.size()));
    list->setHeaderLabels(captions);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Qt::Alignment alignment = layout[i].alignment == kAlignRight    ? Qt::AlignRight
                                        : layout[i].alignment == kAlignCenter ? Qt::AlignHCenter
                                                                              : Qt::AlignLeft;
        list->headerItem()->setTextAlignment(static_cast<int>(i), alignment | Qt::AlignVCenter);
    }
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

}  // namespace

void FrmSprav2::BuildWindow() {
    toolbar_ = new QToolBar;
    toolbar_->setFocusPolicy(Qt::NoFocus);
    const struct {
        const char* key;
        const char* tip;
        bool shown;
    } buttons[] = {{"keyAdd", "Новая запись", true},   {"keyEdit", "Изменить", true},
                   {"keyCopy", "Копировать", true},    {"keyDel", "Удалить", true},
                   {"keyDelAll", "Удалить все", false}, {"keyMemo", "Изменить", false}};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DialogSaveButton, QStyle::SP_TrashIcon,
                                            QStyle::SP_DialogDiscardButton, QStyle::SP_FileDialogInfoView};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        QAction* action = toolbar_->addAction(style()->standardIcon(icons[i]), QString());
        const QString key = QString::fromLatin1(buttons[i].key);
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(buttons[i].tip));
        action->setVisible(buttons[i].shown);
        ConnectGuarded(action, &QAction::triggered, this,
                       [this, key] { Toolbar1_ButtonClick(key); });
        // The buttons leave the focus where it is, so the command acts on the focused list.
        if (QWidget* button = toolbar_->widgetForAction(action)) {
            button->setFocusPolicy(Qt::NoFocus);
        }
    }

    form_ = new FieldForm(formFields_);
    auto* fieldFrame = new QGroupBox;
    auto* fieldLayout = new QVBoxLayout(fieldFrame);
    fieldLayout->addWidget(form_);
    fieldLayout->addStretch(1);

    composition_ = new NutrientPanel(nutrients_, kTechPanelPageSize);
    std::vector<NutrientEntry> lossEntries = nutrients_;
    for (NutrientEntry& entry : lossEntries) {
        entry.caption = LossCaption(entry);
    }
    losses_ = new NutrientPanel(lossEntries, kTechPanelPageSize);
    for (int i = 0; i < composition_->count(); ++i) {
        if (nutrients_[static_cast<std::size_t>(i)].vitaminId != 0) {
            composition_->label(i)->setText(nutrients_[static_cast<std::size_t>(i)].caption +
                                            QStringLiteral(", мг"));
        }
    }
    for (NutrientPanel* panel : {composition_, losses_}) {
        // Page buttons only when the nutrients need a second page.
        const bool paging = panel->count() > kTechPanelPageSize;
        for (QPushButton* button : {panel->previousButton(), panel->nextButton()}) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setVisible(paging);
        }
    }
    compositionFrame_ = new QGroupBox(QStringLiteral("Химический состав на 100 г:"));
    auto* compositionLayout = new QVBoxLayout(compositionFrame_);
    compositionLayout->addWidget(composition_);
    lossFrame_ = new QGroupBox(QStringLiteral("Потери при тепловой обработке, %:"));
    auto* lossLayout = new QVBoxLayout(lossFrame_);
    lossLayout->addWidget(losses_);

    auto* recalcFrame = new QGroupBox;
    auto* recalcLayout = new QHBoxLayout(recalcFrame);
    recalcLayout->addWidget(new QLabel(QStringLiteral("Химический состав на:")));
    grams_ = new QLineEdit;
    grams_->setFixedWidth(900 / kTwipsPerPixel);
    recalcLayout->addWidget(grams_);
    recalc_ = new QPushButton(QStringLiteral("Пересчитать"));
    recalc_->setAutoDefault(false);
    recalcLayout->addWidget(recalc_);

    ok_ = new QPushButton(QStringLiteral("Сохранить карту"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"));
    for (QPushButton* button : {ok_, cancel_}) {
        button->setAutoDefault(true);
    }
    ConnectGuarded(ok_, &QPushButton::clicked, this, [this] { Ok_Click(); });
    ConnectGuarded(cancel_, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(recalc_, &QPushButton::clicked, this, [this] { Recalculate(); });

    ingredients_ = MakeList(ingredientLayout_);
    outputs_ = MakeList(outputLayout_);

    auto* panels = new QGridLayout;
    panels->addWidget(compositionFrame_, 0, 0);
    panels->addWidget(lossFrame_, 0, 1);
    panels->addWidget(recalcFrame, 1, 0);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(ok_);
    okRow->addWidget(cancel_);
    panels->addLayout(okRow, 1, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(fieldFrame, 1);
    top->addLayout(panels, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(ingredients_, 1);
    lists->addWidget(outputs_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(toolbar_);
    layout->addLayout(top);
    layout->addLayout(lists, 1);

    // Tab order: fields, composition, losses, grams, save, cancel.
    QWidget* previous = nullptr;
    const auto chain = [&previous, this](QWidget* next) {
        if (next == nullptr) {
            return;
        }
        if (previous != nullptr) {
            setTabOrder(previous, next);
        }
        previous = next;
    };
    for (int i = 0; i < form_->count(); ++i) {
        chain(form_->control(i));
    }
    for (int i = 0; i < composition_->count(); ++i) {
        chain(composition_->box(i));
    }
    for (int i = 0; i < losses_->count(); ++i) {
        chain(losses_->box(i));
    }
    chain(grams_);
    chain(ok_);
    chain(cancel_);

    ConnectGuarded(form_, &FieldForm::textChanged, this,
                   [this](int i) { OnFieldChanged(i, false); });
    ConnectGuarded(form_, &FieldForm::listClicked, this,
                   [this](int i) { OnFieldChanged(i, false); });
    ConnectGuarded(form_, &FieldForm::listTyped, this, [this](int i) { OnFieldChanged(i, true); });
    ConnectGuarded(form_, &FieldForm::enterPressed, this, [this](int i) { FocusNextField(i, 0); });
    ConnectGuarded(form_, &FieldForm::left, this, [this](int i) { OnFieldLeft(i); });
    for (NutrientPanel* panel : {composition_, losses_}) {
        ConnectGuarded(panel, &NutrientPanel::textChanged, this, [this, panel](int i) {
            if (!loading_ && panel->text(i) != panel->tag(i)) {
                MarkModified();
            }
        });
        ConnectGuarded(panel, &NutrientPanel::left, this,
                       [this, panel](int i) { OnBoxLeft(panel, i); });
    }
    ConnectGuarded(composition_, &NutrientPanel::enterPressed, this, [this](int i) {
        if (i == composition_->count() - 1) {
            for (int j = 0; j < losses_->count(); ++j) {
                if (losses_->box(j)->isVisible() && losses_->focusBox(j)) {
                    return;
                }
            }
            return;
        }
        FocusNextField(i, 1);
    });
    ConnectGuarded(losses_, &NutrientPanel::enterPressed, this, [this](int i) {
        if (i == losses_->count() - 1) {
            ok_->setFocus();
        } else {
            FocusNextField(i, 2);
        }
    });
    ConnectGuarded(grams_, &QLineEdit::textChanged, this, [this] {
        if (!loading_ && grams_->text() != gramsTag_) {
            MarkModified();
        }
    });
    for (QTreeWidget* list : {ingredients_, outputs_}) {
        ConnectGuarded(list, &QTreeWidget::itemDoubleClicked, this,
                       [this, list] { ListDoubleClick(list); });
        ConnectGuarded(list, &QTreeWidget::itemClicked, this, [this, list] {
            ShowRowStatus(list);
            if (list == outputs_) {
                if (QTreeWidgetItem* item = outputs_->currentItem()) {
                    ListSearching().setStartRow(outputs_->indexOfTopLevelItem(item) + 1);
                }
            }
        });
        ConnectGuarded(list, &QWidget::customContextMenuRequested, this,
                       [this, list](const QPoint& position) { ShowListPopup(list, position); });
    }
    // The editor sees every key before the focused control does.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    for (int i = 0; i < form_->count(); ++i) {
        if (QPlainTextEdit* text = form_->longTextBox(i)) {
            text->viewport()->installEventFilter(this);
        }
    }

    const int listHeight = 2400 / kTwipsPerPixel;
    ingredients_->setMinimumHeight(listHeight);
    outputs_->setMinimumHeight(listHeight);
    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}
