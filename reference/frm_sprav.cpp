#include "reference/frm_sprav.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/combo_box_helpers.h"
#include "common/date_box.h"
#include "common/guarded_connect.h"
#include "common/journal_period.h"
#include "common/list_column_layout.h"
#include "common/list_view_helpers.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "reference/list_geometry.h"
#include "reference/reference_modes.h"
#include "reference/window_setup.h"

namespace {

int LogicalDpi(const QWidget* widget) {
    const int dpi = widget->logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

}  // namespace

frmSprav::frmSprav(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    activation_ = new ChildActivation(
        this,
        [this] {
            if (!unloaded_) {
                Form_Activate();
            }
        },
        [this] {
            if (!unloaded_) {
                Form_Deactivate();
            }
        });
    periodSetupPending_ = true;
    windowMode_ = static_cast<std::uint8_t>(RefKind);
    listedMode_ = windowMode_;
    firstActivationPending_ = true;
    setWindowTitle(windowMode_ <= kLastMode ? ProgramTables().windowCaption[windowMode_]
                                            : QString());
    BuildControls();
    FollowRowCounts(master_);
    FollowRowCounts(detail_);
    // The period: the last week, or the one a journal was left with.
    periodStart_->setDate(QDate::currentDate().addDays(-7));
    periodEnd_->setDate(QDate::currentDate());
    ShowKeptPeriod();
    for (QDateEdit* picker : {periodStart_, periodEnd_}) {
        ConnectGuarded(picker, &QDateEdit::dateChanged, this, [this] {
            KeepShownPeriod();
            ref();
            ShowRowStatus(master_);
        });
    }

    layouts_ = BuildModeLayouts(AppDatabase(), windowMode_);
    master_->setSelectionMode(layouts_.singleSelection ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
    SetListViewColumns(master_, layouts_.master);
    master_->setVisible(true);
    if (IsMasterDetailMode(windowMode_)) {
        SetListViewColumns(detail_, layouts_.detail);
    }
    detail_->setVisible(IsMasterDetailMode(windowMode_));
    MasterSource = layouts_.fixedSource;

    ApplyModeSetup();
    Form_Activate();
}

frmSprav::~frmSprav() {
    CutSignalsOfChildren(this);
    if (CommandListView == master_ || CommandListView == detail_) {
        CommandListView = nullptr;
    }
}

void frmSprav::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(16, 16));
    top->addWidget(toolbar_);
    BuildToolbar();

    filterFrame_ = new QWidget(this);
    filterFrame_->setObjectName(QStringLiteral("Рамка4"));
    auto* row = new QHBoxLayout(filterFrame_);
    row->setContentsMargins(0, 0, 0, 0);
    filter_ = new QComboBox(filterFrame_);
    filter_->setObjectName(QStringLiteral("Cm1"));
    filter_->setEditable(true);
    InstallComboCompletion(filter_);
    filter_->installEventFilter(this);
    periodStart_ = new DateBox(QStringLiteral("Начало периода"), filterFrame_);
    periodStart_->setObjectName(QStringLiteral("DTPicker2"));
    periodEnd_ = new DateBox(QStringLiteral("Конец периода"), filterFrame_);
    periodEnd_->setObjectName(QStringLiteral("DTPicker3"));
    for (DateBox* picker : {periodStart_, periodEnd_}) {
        picker->setToolTip(picker->fieldName());
        picker->setVisible(false);
    }
    // The day-menu journal shows its period first and the (hidden) combo right of it.
    if (windowMode_ == ref_mode::DayMenus) {
        row->addWidget(periodStart_);
        row->addWidget(periodEnd_);
        row->addWidget(filter_);
    } else {
        row->addWidget(filter_);
        row->addWidget(periodStart_);
        row->addWidget(periodEnd_);
    }
    row->addStretch(1);
    top->addWidget(filterFrame_, 1);
    ConnectGuarded(filter_, &QComboBox::currentIndexChanged, this, [this] { Cm1_Click(); });
    ConnectGuarded(filter_, &QComboBox::editTextChanged, this, [this] { Cm1_Change(); });

    master_ = new QTreeWidget(this);
    master_->setObjectName(QStringLiteral("Спр"));
    detail_ = new QTreeWidget(this);
    detail_->setObjectName(QStringLiteral("Спр2"));
    detail_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    detail_->setVisible(false);
    // The master list takes 40 % of the height where a detail list stands below it.
    outer->addWidget(master_, 2);
    outer->addWidget(detail_, 3);
    for (QTreeWidget* list : {master_, detail_}) {
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
        list->setUniformRowHeights(true);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->header()->setSectionsClickable(true);
        list->header()->setStretchLastSection(false);
        list->installEventFilter(this);
        ConnectGuarded(list, &QWidget::customContextMenuRequested, this,
                       [this, list](const QPoint& position) {
                           ShowActionsPopup(list->viewport()->mapToGlobal(position));
                       });
    }
    ConnectGuarded(master_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        UpdateCurrentRow();
        MasterItemClick(item);
    });
    ConnectGuarded(master_, &QTreeWidget::itemDoubleClicked, this,
                   [this] { EditRowOrOpenOwner(); });
    ConnectGuarded(master_->header(), &QHeaderView::sectionClicked, this,
                   [this](int section) { SortMasterByColumn(section + 1); });
    ConnectGuarded(detail_, &QTreeWidget::itemClicked, this, [this] { DetailListClick(); });
    ConnectGuarded(detail_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenDishTechCard(); });
    ConnectGuarded(detail_->header(), &QHeaderView::sectionClicked, this,
                   [this](int section) { SortDetailByColumn(section + 1); });
}

void frmSprav::BuildToolbar() {
    for (const ToolbarItem& item : ToolbarItems()) {
        QAction* action = nullptr;
        switch (item.kind) {
            case ToolbarItemKind::Separator:
                action = toolbar_->addSeparator();
                break;
            case ToolbarItemKind::Placeholder: {
                auto* gap = new QWidget(toolbar_);
                gap->setObjectName(item.key + QStringLiteral("Gap"));
                action = toolbar_->addWidget(gap);
                break;
            }
            case ToolbarItemKind::Button:
            case ToolbarItemKind::DropDown: {
                action = toolbar_->addAction(QIcon::fromTheme(item.icon), QString());
                action->setToolTip(item.tooltip);
                const QString key = item.key;
                ConnectGuarded(action, &QAction::triggered, this,
                               [this, key] { Toolbar1_ButtonClick(key); });
                break;
            }
        }
        action->setObjectName(item.key);
        if (item.kind == ToolbarItemKind::DropDown) {
            auto* menu = new QMenu(this);
            for (const PrintMenuEntry& entry : PrintMenuEntries()) {
                QAction* menuItem =
                    entry.key.isEmpty() ? menu->addSeparator() : menu->addAction(entry.text);
                menuItem->setObjectName(entry.key);
                menuItem->setVisible(false);
                if (!entry.key.isEmpty()) {
                    ConnectGuarded(menuItem, &QAction::triggered, this, [this, entry] {
                        Toolbar1_ButtonMenuClick(entry.key, entry.text);
                    });
                }
            }
            action->setMenu(menu);
            if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    Button(QStringLiteral("keyFind"))->setEnabled(false);
}

QAction* frmSprav::Button(const QString& key) const {
    return ToolbarAction(toolbar_, key);
}

void frmSprav::ApplyModeSetup() {
    const QStringList shown = ShownToolbarKeys(windowMode_);
    const int dpi = LogicalDpi(this);
    for (QAction* action : toolbar_->actions()) {
        action->setVisible(shown.contains(action->objectName()));
        if (QWidget* gap = toolbar_->widgetForAction(action); gap && action->menu() == nullptr &&
                                                              action->isSeparator() == false &&
                                                              gap->objectName().endsWith("Gap")) {
            gap->setFixedWidth(
                TwipsToPixels(PlaceholderTwips(action->objectName(), windowMode_), dpi));
        }
    }
    for (const auto& [key, tooltip] : ToolbarTooltipOverrides(windowMode_)) {
        Button(key)->setToolTip(tooltip);
    }
    if (QMenu* menu = Button(QStringLiteral("PrintV"))->menu()) {
        const QStringList entries = ShownPrintEntries(windowMode_);
        for (QAction* entry : menu->actions()) {
            entry->setVisible(!entry->objectName().isEmpty() &&
                              entries.contains(entry->objectName()));
        }
    }
    Button(QStringLiteral("keyFind"))
        ->setEnabled(windowMode_ != ref_mode::Dishes && windowMode_ != ref_mode::Recipes);
    filterFrame_->setVisible(FilterFrameLeftTwips(windowMode_).has_value());
    filterFrame_->setMaximumWidth(TwipsToPixels(FilterFrameWidthTwips(windowMode_), dpi) +
                                  TwipsToPixels(4000, dpi));
    filter_->setFixedWidth(TwipsToPixels(
        windowMode_ == ref_mode::DayMenus ? 2000 : FilterComboTwips(windowMode_), dpi));
    for (QDateEdit* picker : {periodStart_, periodEnd_}) {
        picker->setFixedWidth(TwipsToPixels(1800, dpi));
    }
    if (const int height = WindowHeightTwips(windowMode_); height > 0) {
        // Wide enough to show every column of the master list where the document area allows:
        // the opener keeps the window inside the area.
        const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
        const int masterWidth =
            ListColumnsLeastWidth(master_, layouts_.master) + 2 * master_->frameWidth() +
            style()->pixelMetric(QStyle::PM_ScrollBarExtent) + margins.left() + margins.right();
        resize(std::max(TwipsToPixels(12000, dpi), masterWidth), TwipsToPixels(height, dpi));
    }
}

// The layout's shares while the values fit; a name longer than its share widens its column
// rather than being cut.
void frmSprav::ApplyColumnWidths(QTreeWidget* list, const ListColumnLayout& layout) {
    ApplyListColumnWidthsShowingValues(list, layout,
                                       PixelsToTwips(list->viewport()->width(), LogicalDpi(list)));
}

bool frmSprav::KeepsPeriod() const {
    return PeriodPickersOf(windowMode_) == PeriodPickers::Period;
}

void frmSprav::ShowKeptPeriod() {
    if (!KeepsPeriod()) {
        return;
    }
    if (const std::optional<JournalPeriod> kept = KeptJournalPeriod(windowMode_)) {
        periodStart_->setDate(kept->start);
        periodEnd_->setDate(kept->end);
    }
}

void frmSprav::KeepShownPeriod() const {
    if (KeepsPeriod()) {
        KeepJournalPeriod(windowMode_, {PeriodStart(), PeriodEnd()});
    }
}

void frmSprav::WidenToSavedDocuments() {
    if (!KeepsPeriod()) {
        return;
    }
    const std::optional<JournalPeriod> days = TakeSavedDocumentDays(windowMode_);
    if (!days) {
        return;
    }
    const JournalPeriod widened = WidenedPeriod({PeriodStart(), PeriodEnd()}, *days);
    if (widened.start == PeriodStart() && widened.end == PeriodEnd()) {
        return;
    }
    // One list follows both dates: the caller refreshes it.
    const QSignalBlocker startBlocker(periodStart_);
    const QSignalBlocker endBlocker(periodEnd_);
    periodStart_->setDate(widened.start);
    periodEnd_->setDate(widened.end);
    KeepShownPeriod();
}

QDate frmSprav::PeriodStart() const {
    return periodStart_->date();
}

QDate frmSprav::PeriodEnd() const {
    return periodEnd_->date();
}

std::optional<std::int32_t> frmSprav::FilterValue() const {
    if (filter_->currentIndex() < 0) {
        return std::nullopt;
    }
    return filter_->currentData().toInt();
}

std::int32_t frmSprav::RowId(const QTreeWidgetItem* row) {
    if (row == nullptr || row->columnCount() == 0) {
        return 0;
    }
    bool number = false;
    const double value =
        row->text(row->treeWidget() ? row->treeWidget()->columnCount() - 1 : row->columnCount() - 1)
            .trimmed()
            .toDouble(&number);
    return number ? static_cast<std::int32_t>(value) : 0;
}

void frmSprav::SelectOnly(QTreeWidget* list, QTreeWidgetItem* row) {
    list->clearSelection();
    if (row == nullptr) {
        return;
    }
    list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    row->setSelected(true);
    list->scrollToItem(row);
}
