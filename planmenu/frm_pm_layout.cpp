// The plan-menu window's controls and their placement in either view.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/combo_box_helpers.h"
#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/main_window_port.h"
#include "planmenu/frm_pm.h"
#include "planmenu/summary_list_view.h"
#include "planmenu/tablet_widget.h"
#include "platform/settings/settings.h"

void frmPM::BuildControls() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(16, 16));

    frame4_ = new QWidget(toolbar_);
    frame4_->setObjectName(QStringLiteral("Рамка4"));
    auto* row = new QHBoxLayout(frame4_);
    row->setContentsMargins(0, 0, 0, 0);
    menuTypes_ = new QComboBox(frame4_);
    menuTypes_->setObjectName(QStringLiteral("Cm1(0)"));
    eaterTypes_ = new QComboBox(frame4_);
    eaterTypes_->setObjectName(QStringLiteral("Cm1(1)"));
    eaterTypes_->setToolTip(QStringLiteral("Выберите тип довольствующихся"));
    for (QComboBox* combo : {menuTypes_, eaterTypes_}) {
        combo->setEditable(true);
        InstallComboCompletion(combo);
        combo->installEventFilter(this);
        row->addWidget(combo);
    }
    row->addStretch(1);
    BuildToolbar();
    ConnectGuarded(menuTypes_, &QComboBox::currentIndexChanged, this, [this] { MenuTypeChosen(); });
    ConnectGuarded(eaterTypes_, &QComboBox::currentIndexChanged, this,
                   [this] { EaterTypeChosen(); });

    days_ = new QTreeWidget(this);
    days_->setObjectName(QStringLiteral("Спр"));
    dishes_ = new QTreeWidget(this);
    dishes_->setObjectName(QStringLiteral("Спр2"));
    dishes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QTreeWidget* list : {days_, dishes_}) {
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
        list->setUniformRowHeights(true);
        list->header()->setStretchLastSection(false);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->installEventFilter(this);
    }
    ConnectGuarded(days_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        DayListClick();
        DayItemClick(item);
    });
    ConnectGuarded(days_, &QTreeWidget::itemDoubleClicked, this, [this] { DayListDoubleClick(); });
    ConnectGuarded(days_->header(), &QHeaderView::sectionClicked, this,
                   [this](int section) { SortDaysByColumn(section + 1); });
    ConnectGuarded(dishes_, &QTreeWidget::itemClicked, this, [this] { DishListClick(); });
    ConnectGuarded(dishes_, &QTreeWidget::itemDoubleClicked, this,
                   [this] { DishListDoubleClick(); });
    ConnectGuarded(days_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& position) {
                       CurrentMainWindowPort().PopupMenu(QStringLiteral("mnuDeySpr"),
                                                         days_->viewport()->mapToGlobal(position));
                   });
    ConnectGuarded(dishes_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& position) {
                       if (QTreeWidgetItem* item = dishes_->itemAt(position)) {
                           dishes_->clearSelection();
                           dishes_->setCurrentItem(item);
                           item->setSelected(true);
                           DishListClick();
                       }
                       CurrentMainWindowPort().PopupMenu(
                           QStringLiteral("mnuDeySpr"), dishes_->viewport()->mapToGlobal(position));
                   });

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TS"));
    tabs_->setShape(QTabBar::RoundedEast);
    tabs_->addTab(QStringLiteral("План-меню"));
    tabs_->addTab(QString());
    tabs_->addTab(QString());
    tabs_->setTabToolTip(0, QStringLiteral("Показатели за весь период плана-меню"));
    tabs_->setTabToolTip(1, QStringLiteral("Показатели за выбранный день плана-меню"));
    tabs_->setTabToolTip(2, QStringLiteral("Показатели за выбранный прием пищи плана-меню"));
    ConnectGuarded(tabs_, &QTabBar::currentChanged, this, [this] { CalcPlanMenuSummary(); });
    frame1_ = new QWidget(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    summary_ = new QTreeWidget(frame1_);
    summary_->setObjectName(QStringLiteral("Справ"));
    summary_->setRootIsDecorated(false);
    check1_ = new QCheckBox(QStringLiteral("Рассчитать стоимость"), frame1_);
    check1_->setObjectName(QStringLiteral("Check1"));
    check5_ = new QCheckBox(QStringLiteral("Рассчитать витамины"), frame1_);
    check5_->setObjectName(QStringLiteral("Check5"));
    ConnectGuarded(check1_, &QCheckBox::clicked, this, [this] { SummaryOptionClicked(true); });
    ConnectGuarded(check5_, &QCheckBox::clicked, this, [this] { SummaryOptionClicked(false); });

    tablet_ = new TabletWidget(AppDatabase(), this);
    statsFrame_ = new QWidget(this);
    statsFrame_->setObjectName(QStringLiteral("FrmListHF"));
    tablet_->statsList()->setParent(statsFrame_);
    tablet_->hintBox()->setParent(this);
    check2_ = new QCheckBox(QStringLiteral("Рассчитать стоимость"), statsFrame_);
    check2_->setObjectName(QStringLiteral("Check2"));
    check3_ = new QCheckBox(QStringLiteral("Рассчитать витамины"), statsFrame_);
    check3_->setObjectName(QStringLiteral("Check3"));
    check4_ = new QCheckBox(QStringLiteral("Выполнять проверку на повтор блюд"), statsFrame_);
    check4_->setObjectName(QStringLiteral("Check4"));
    ConnectGuarded(check2_, &QCheckBox::toggled, this, [this] { TabletOptionClicked(true); });
    ConnectGuarded(check3_, &QCheckBox::toggled, this, [this] { TabletOptionClicked(false); });
    ConnectGuarded(check4_, &QCheckBox::toggled, this,
                   [this](bool on) { tablet_->setRepeatCheck(on); });
    narrower_ = new QToolButton(statsFrame_);
    narrower_->setObjectName(QStringLiteral("Вид(0)"));
    narrower_->setArrowType(Qt::LeftArrow);
    narrower_->setToolTip(QStringLiteral("Меньше ширина секций"));
    wider_ = new QToolButton(statsFrame_);
    wider_->setObjectName(QStringLiteral("Вид(1)"));
    wider_->setArrowType(Qt::RightArrow);
    wider_->setToolTip(QStringLiteral("Больше ширина секций"));
    ConnectGuarded(narrower_, &QToolButton::clicked, this, [this] { ChangeSectionWidth(-50); });
    ConnectGuarded(wider_, &QToolButton::clicked, this, [this] { ChangeSectionWidth(50); });
    tablet_->setSectionWidth(
        UserNumber(QStringLiteral("minWidthRows"), QString::number(kTabletSectionTwipsDefault)));

    // The tablet asks for the window's commands.
    ConnectGuarded(tablet_, &TabletWidget::cellClickStarted, this,
                   [this] { ApplyPlanMenuEditLock(); });
    ConnectGuarded(tablet_, &TabletWidget::dishCommandsChanged, this, [this](bool hasDish) {
        MainWindowPort& port = CurrentMainWindowPort();
        Button(QStringLiteral("keyFind"))->setEnabled(hasDish);
        Button(QStringLiteral("keyCut"))->setEnabled(hasDish);
        for (const char* item : {"mnuDS0", "mnuOpenPM", "mnuCutPM"}) {
            port.SetMenuItemEnabled(QLatin1String(item), hasDish);
        }
        if (!hasDish) {
            Button(QStringLiteral("keyPaste"))->setEnabled(false);
            port.SetMenuItemEnabled(QStringLiteral("mnuPastePM"), false);
        }
        ApplyPlanMenuEditLock();
    });
    ConnectGuarded(tablet_, &TabletWidget::findEnabledChanged, this, [this](bool enabled) {
        Button(QStringLiteral("keyFind"))->setEnabled(enabled);
    });
    ConnectGuarded(tablet_, &TabletWidget::pasteEnabledChanged, this, [this](bool enabled) {
        Button(QStringLiteral("keyPaste"))->setEnabled(enabled);
        CurrentMainWindowPort().SetMenuItemEnabled(QStringLiteral("mnuPastePM"), enabled);
    });
    ConnectGuarded(tablet_, &TabletWidget::cutCopyRequested, this, [this](bool copying) {
        RunCommand(copying ? PlanMenuCommand::CopyCell : PlanMenuCommand::Cut, QString());
    });
    ConnectGuarded(tablet_, &TabletWidget::addDishRequested, this,
                   [this] { RunCommand(PlanMenuCommand::AddDish, QString()); });
    ConnectGuarded(tablet_, &TabletWidget::changeDishRequested, this,
                   [this] { RunCommand(PlanMenuCommand::ChangeCell, QString()); });
    ConnectGuarded(tablet_, &TabletWidget::deleteRequested, this,
                   [this] { RunCommand(PlanMenuCommand::DeleteCell, QString()); });
    ConnectGuarded(tablet_, &TabletWidget::editLockMessageRequested, this,
                   [this] { ShowEditLockMessage(); });
    setMouseTracking(true);
}


// The ingredient hint goes when the mouse moves over the window's own background.
void frmPM::mouseMoveEvent(QMouseEvent* event) {
    tablet_->hintBox()->hide();
    QWidget::mouseMoveEvent(event);
}

void frmPM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPM::SizeColumns(QTreeWidget* list, const ListColumnLayout& layout) {
    ApplyListColumnWidths(list, layout, PixelsToTwips(list->viewport()->width(), DotsPerInch()));
}

void frmPM::Form_Resize() {
    const int dpi = DotsPerInch();
    auto px = [dpi](double twips) { return TwipsToPixels(twips, dpi); };
    const int toolbarHeight = toolbar_->sizeHint().height();
    toolbar_->setGeometry(0, 0, width(), toolbarHeight);
    const int top = std::max(px(400), toolbarHeight);
    const int w = width();
    const int h = height();
    const int h50 = px(50);
    tablet_->setVisible(tabletView_);
    statsFrame_->setVisible(tabletView_);
    days_->setVisible(!tabletView_);
    dishes_->setVisible(!tabletView_);
    tabs_->setVisible(!tabletView_);
    frame1_->setVisible(!tabletView_);
    if (!tabletView_) {
        tablet_->hintBox()->hide();
    }
    if (tabletView_) {
        const int panel = px(2030);
        const int gridHeight = std::max(0, h - top - panel);
        tablet_->setGeometry(h50, top, std::max(0, w - 2 * h50), gridHeight);
        statsFrame_->setGeometry(px(25), top + gridHeight, std::max(0, w - px(50)), panel);
        check2_->adjustSize();
        check3_->adjustSize();
        check4_->adjustSize();
        check2_->move(h50, px(25));
        check3_->move(check2_->x() + check2_->width() + h50, px(25));
        check4_->move(check3_->x() + check3_->width() + h50, px(25));
        wider_->move(statsFrame_->width() - px(70) - wider_->width(), 0);
        narrower_->move(wider_->x() - narrower_->width(), 0);
        QTreeWidget* stats = tablet_->statsList();
        const int statsTop = check2_->height() + px(30);
        stats->setGeometry(0, statsTop, statsFrame_->width(), std::max(0, panel - statsTop));
        stats->show();
        tablet_->applyStatsColumnWidths();
        return;
    }
    const int listWidth = std::max(0, static_cast<int>(w * 0.7) - 2 * h50);
    const int daysHeight = static_cast<int>(h * 0.4) - top + px(400);
    days_->setGeometry(h50, top, listWidth, std::max(0, daysHeight));
    const int dishesTop = top + daysHeight + h50;
    dishes_->setGeometry(h50, dishesTop, listWidth, std::max(0, h - h50 - dishesTop));
    SizeColumns(days_, dayLayout_);
    SizeColumns(dishes_, dishLayout_);
    const int right = static_cast<int>(w * 0.7);
    const int rightWidth = std::max(0, w - right - h50);
    tabs_->setGeometry(right, top, rightWidth, std::max(0, h - top - h50));
    // The tabs stay reachable along the right edge.
    frame1_->setGeometry(right, top, std::max(0, rightWidth - tabs_->sizeHint().width()),
                         std::max(0, h - top - h50));
    const int checkHeight = check1_->sizeHint().height();
    summary_->setGeometry(0, 0, frame1_->width(), std::max(0, frame1_->height() - checkHeight - h50));
    if (!summaryLayout_.empty()) {
        SizeIndicatorListColumns(summary_, summaryLayout_);
    }
    check1_->adjustSize();
    check5_->adjustSize();
    check1_->move(0, summary_->height() + h50 / 2);
    check5_->move(check1_->width() + h50, summary_->height() + h50 / 2);
}

void frmPM::ChangeSectionWidth(int step) {
    int width = UserNumber(QStringLiteral("minWidthRows"),
                               QString::number(kTabletSectionTwipsDefault)) + step;
    width = std::max(width, kTabletSectionTwipsDefault);
    settings::WriteSetting(settings::kUserSection, QStringLiteral("minWidthRows"),
                           QString::number(width));
    tablet_->setSectionWidth(width);
    Form_Resize();
}
