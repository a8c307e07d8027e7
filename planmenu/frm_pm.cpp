#include "planmenu/frm_pm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/choice_lists.h"
#include "common/combo_box_helpers.h"
#include "common/grid_mouse_wheel.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "common/window_opener.h"
#include "planmenu/frm_pm_toolbar.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/summary_list_view.h"
#include "planmenu/summary_norms.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_widget.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"
#include "reference/reference_state.h"

namespace {

int Dpi(const QWidget* widget) {
    const int dpi = widget->logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

// A number stored as text, read after a leading "0" so that an empty value reads as 0.
int StoredNumber(const QString& text) {
    return static_cast<int>(jet::ValLocal(QLatin1Char('0') + text));
}

int ReadUserNumber(const QString& key, const QString& defaultText) {
    return StoredNumber(settings::ReadSettingText(settings::kUserSection, key, defaultText));
}

QVariantList Captions(const ListColumnLayout& layout) {
    QVariantList captions;
    for (const ListColumn& column : layout) {
        captions << column.caption;
    }
    return captions;
}

QVariantList Alignments(const ListColumnLayout& layout) {
    QVariantList alignments;
    for (const ListColumn& column : layout) {
        alignments << static_cast<int>(column.alignment);
    }
    return alignments;
}

QString DgKey(int mode) { return QStringLiteral("DG") + QString::number(mode); }

const QStringList kLockedButtons = {
    QStringLiteral("keyUp"),    QStringLiteral("keyAdd"), QStringLiteral("keyEdit"),
    QStringLiteral("keyCopy"),  QStringLiteral("keyCopy1"), QStringLiteral("keyDel"),
    QStringLiteral("keyDelAll"), QStringLiteral("keyDown"), QStringLiteral("keyCut")};

}  // namespace

frmPM::frmPM(QWidget* parent) : QWidget(parent) {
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
    tabletView_ = true;
    checksBusy_ = false;
    windowMode_ = RefKind;
    firstActivation_ = true;
    daySortColumn_ = 1;
    setWindowTitle(RefWindowCaption[ref_mode::PlanMenus]);
    MenuTypeStatus = 2;
    dayLayout_ = PlanDayListLayout();
    dishLayout_ = DayDishListLayout(MenuTypeStatus);
    BuildControls();
    SetListViewColumns(days_, Captions(dayLayout_), Alignments(dayLayout_));
    SetListViewColumns(dishes_, Captions(dishLayout_), Alignments(dishLayout_));
    SetupPlanMenuToolbar(true);
    Form_Activate();
    check4_->setChecked(ReadUserNumber(QStringLiteral("PMPB"), QStringLiteral("1")) != 0);
    tablet_->setRepeatCheck(check4_->isChecked());
    HookGridMouseWheel(this);
    resize(width() > 0 ? width() : 900, 8500 * Dpi(this) / 1440);
}

frmPM::~frmPM() {
    if (CommandListView == days_ || CommandListView == dishes_) {
        CommandListView = nullptr;
    }
}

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
    connect(menuTypes_, &QComboBox::currentIndexChanged, this, [this] { MenuTypeChosen(); });
    connect(eaterTypes_, &QComboBox::currentIndexChanged, this, [this] { EaterTypeChosen(); });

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
    connect(days_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        DayListClick();
        DayItemClick(item);
    });
    connect(days_, &QTreeWidget::itemDoubleClicked, this, [this] { DayListDoubleClick(); });
    connect(days_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortDaysByColumn(section + 1); });
    connect(dishes_, &QTreeWidget::itemClicked, this, [this] { DishListClick(); });
    connect(dishes_, &QTreeWidget::itemDoubleClicked, this, [this] { DishListDoubleClick(); });
    connect(days_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        CurrentMainWindowPort().PopupMenu(QStringLiteral("mnuDeySpr"),
                                          days_->viewport()->mapToGlobal(position));
    });
    connect(dishes_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QTreeWidgetItem* item = dishes_->itemAt(position)) {
            dishes_->clearSelection();
            dishes_->setCurrentItem(item);
            item->setSelected(true);
            DishListClick();
        }
        CurrentMainWindowPort().PopupMenu(QStringLiteral("mnuDeySpr"),
                                          dishes_->viewport()->mapToGlobal(position));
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
    connect(tabs_, &QTabBar::currentChanged, this, [this] { CalcPlanMenuSummary(); });
    frame1_ = new QWidget(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    summary_ = new QTreeWidget(frame1_);
    summary_->setObjectName(QStringLiteral("Справ"));
    summary_->setRootIsDecorated(false);
    check1_ = new QCheckBox(QStringLiteral("Рассчитать стоимость"), frame1_);
    check1_->setObjectName(QStringLiteral("Check1"));
    check5_ = new QCheckBox(QStringLiteral("Рассчитать витамины"), frame1_);
    check5_->setObjectName(QStringLiteral("Check5"));
    connect(check1_, &QCheckBox::clicked, this, [this] { SummaryOptionClicked(true); });
    connect(check5_, &QCheckBox::clicked, this, [this] { SummaryOptionClicked(false); });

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
    connect(check2_, &QCheckBox::toggled, this, [this] { TabletOptionClicked(true); });
    connect(check3_, &QCheckBox::toggled, this, [this] { TabletOptionClicked(false); });
    connect(check4_, &QCheckBox::toggled, this,
            [this](bool on) { tablet_->setRepeatCheck(on); });
    narrower_ = new QToolButton(statsFrame_);
    narrower_->setObjectName(QStringLiteral("Вид(0)"));
    narrower_->setArrowType(Qt::LeftArrow);
    narrower_->setToolTip(QStringLiteral("Меньше ширина секций"));
    wider_ = new QToolButton(statsFrame_);
    wider_->setObjectName(QStringLiteral("Вид(1)"));
    wider_->setArrowType(Qt::RightArrow);
    wider_->setToolTip(QStringLiteral("Больше ширина секций"));
    connect(narrower_, &QToolButton::clicked, this, [this] { ChangeSectionWidth(-50); });
    connect(wider_, &QToolButton::clicked, this, [this] { ChangeSectionWidth(50); });
    tablet_->setSectionWidth(
        ReadUserNumber(QStringLiteral("minWidthRows"), QString::number(kTabletSectionTwipsDefault)));

    // The tablet asks for the window's commands.
    connect(tablet_, &TabletWidget::cellClickStarted, this, [this] { ApplyPlanMenuEditLock(); });
    connect(tablet_, &TabletWidget::dishCommandsChanged, this, [this](bool hasDish) {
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
    connect(tablet_, &TabletWidget::findEnabledChanged, this,
            [this](bool enabled) { Button(QStringLiteral("keyFind"))->setEnabled(enabled); });
    connect(tablet_, &TabletWidget::pasteEnabledChanged, this, [this](bool enabled) {
        Button(QStringLiteral("keyPaste"))->setEnabled(enabled);
        CurrentMainWindowPort().SetMenuItemEnabled(QStringLiteral("mnuPastePM"), enabled);
    });
    connect(tablet_, &TabletWidget::cutCopyRequested, this, [this](bool copying) {
        RunCommand(copying ? PlanMenuCommand::CopyCell : PlanMenuCommand::Cut, QString());
    });
    connect(tablet_, &TabletWidget::addDishRequested, this,
            [this] { RunCommand(PlanMenuCommand::AddDish, QString()); });
    connect(tablet_, &TabletWidget::changeDishRequested, this,
            [this] { RunCommand(PlanMenuCommand::ChangeCell, QString()); });
    connect(tablet_, &TabletWidget::deleteRequested, this,
            [this] { RunCommand(PlanMenuCommand::DeleteCell, QString()); });
    connect(tablet_, &TabletWidget::editLockMessageRequested, this,
            [this] { ShowEditLockMessage(); });
    setMouseTracking(true);
}

void frmPM::BuildToolbar() {
    for (const PlanMenuToolbarButton& item : PlanMenuToolbarButtons()) {
        QAction* action = nullptr;
        if (item.kind == PlanMenuButtonKind::Separator) {
            action = toolbar_->addSeparator();
        } else if (item.kind == PlanMenuButtonKind::Placeholder) {
            auto* holder = new QWidgetAction(toolbar_);
            holder->setDefaultWidget(frame4_);
            toolbar_->addAction(holder);
            action = holder;
        } else {
            action = toolbar_->addAction(QIcon::fromTheme(item.icon), QString());
            action->setToolTip(item.tooltip);
            if (item.kind == PlanMenuButtonKind::Check) {
                action->setCheckable(true);
                action->setText(item.tooltip);
            }
            const QString key = item.key;
            connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        action->setObjectName(item.key);
        action->setVisible(item.shown);
        action->setEnabled(item.enabled);
        const std::vector<PlanMenuToolbarMenuItem> items = PlanMenuButtonMenu(item.key);
        if (!items.empty()) {
            auto* menu = new QMenu(this);
            for (const PlanMenuToolbarMenuItem& entry : items) {
                QAction* menuItem = entry.text == QLatin1String("-") ? menu->addSeparator()
                                                                     : menu->addAction(entry.text);
                menuItem->setObjectName(entry.key);
                menuItem->setVisible(entry.shown);
                if (!entry.key.isEmpty() && entry.text != QLatin1String("-")) {
                    connect(menuItem, &QAction::triggered, this,
                            [this, entry] { Toolbar1_ButtonMenuClick(entry.key, entry.text); });
                }
            }
            action->setMenu(menu);
            if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    Button(QStringLiteral("keyTable"))->setChecked(true);
}

QAction* frmPM::Button(const QString& key) const {
    for (QAction* action : toolbar_->actions()) {
        if (action->objectName() == key) {
            return action;
        }
    }
    // A missing button is skipped: the caller works on a stand-in nobody shows.
    static QAction* const none = new QAction(nullptr);
    return none;
}

QAction* frmPM::MenuItem(const QString& key) const {
    for (QAction* action : toolbar_->actions()) {
        if (action->menu() == nullptr) {
            continue;
        }
        for (QAction* item : action->menu()->actions()) {
            if (item->objectName() == key) {
                return item;
            }
        }
    }
    static QAction* const none = new QAction(nullptr);
    return none;
}

std::int32_t frmPM::MenuTypeId() const {
    return menuTypes_->currentIndex() < 0 ? 0 : menuTypes_->currentData().toInt();
}

void frmPM::SetupPlanMenuToolbar(bool firstSetup) {
    MainWindowPort& port = CurrentMainWindowPort();
    const int dpi = Dpi(this);
    if (firstSetup) {
        for (const char* key : {"keyAdd", "keySepAll", "PrintV", "keySep", "keyDelAll", "keyAn",
                                "keySepP1", "keyEdit", "keyCopy", "keyDel", "keyFind"}) {
            Button(QLatin1String(key))->setVisible(true);
        }
        Button(QStringLiteral("PrintV"))->setEnabled(true);
        Button(QStringLiteral("keyFind"))->setEnabled(false);
        port.SetMenuItemEnabled(QStringLiteral("mnuDS0"), false);
        port.SetMenuItemEnabled(QStringLiteral("mnuOpenPM"), false);
        Button(QStringLiteral("keySepImp"))->setVisible(false);
        menuTypes_->setFixedWidth(TwipsToPixels(5000, dpi));
        for (const char* key : {"keyPrintPMP", "printSep1", "keyPlan", "keyPlanCalcS", "keyPlanCalc"}) {
            MenuItem(QLatin1String(key))->setVisible(true);
        }
    }
    if (MenuTypeStatus == 2) {
        Button(QStringLiteral("keyMap"))->setEnabled(true);
    } else {
        Button(QStringLiteral("keyMap"))->setEnabled(false);
        tabletView_ = false;
    }
    const bool tablet = tabletView_;
    MenuItem(QStringLiteral("keyPrintPMP"))->setVisible(tablet);
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), !tablet);
    port.SetMenuItemVisible(QStringLiteral("keyAct"), tablet);
    if (!tablet) {
        port.SetMenuItemVisible(QStringLiteral("mnuDS0"), true);
        port.SetMenuItemVisible(QStringLiteral("mnuDS00"), true);
    }
    Button(QStringLiteral("keyMap"))->setChecked(tablet);
    Button(QStringLiteral("keyTable"))->setChecked(!tablet);
    for (const char* key : {"keyUp", "keyDown", "keyCopy1"}) {
        Button(QLatin1String(key))->setVisible(!tablet);
    }
    for (const char* key : {"keyCut", "keyPaste"}) {
        Button(QLatin1String(key))->setVisible(tablet);
    }
    Button(QStringLiteral("keySepP"))->setVisible(true);
    Button(QStringLiteral("keyPC"))->setVisible(true);
    Button(QStringLiteral("keyAdd"))->setToolTip(tablet ? QStringLiteral("Добавить блюдо")
                                                        : QStringLiteral("Новая запись"));
    Button(QStringLiteral("keyEdit"))->setToolTip(tablet ? QStringLiteral("Изменить блюдо")
                                                         : QStringLiteral("Изменить"));
    Button(QStringLiteral("keyCopy"))->setToolTip(QStringLiteral("Копировать"));
    Button(QStringLiteral("keyDel"))->setToolTip(QStringLiteral("Удалить"));
    eaterTypes_->setVisible(tablet);
    eaterTypes_->setFixedWidth(TwipsToPixels(2500, dpi));
    frame4_->setFixedWidth(TwipsToPixels(tablet ? 7650 : 5000, dpi));
    checksBusy_ = true;
    if (tablet) {
        check2_->setChecked(check1_->isChecked());
        check3_->setChecked(check5_->isChecked());
    } else {
        check1_->setChecked(check2_->isChecked());
        check5_->setChecked(check3_->isChecked());
    }
    checksBusy_ = false;
}

void frmPM::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activation_->connectToDocumentArea();
    Form_Resize();
}

void frmPM::Form_Activate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), true);
    SetupPlanMenuToolbar(false);
    {
        const QSignalBlocker blocker(menuTypes_);
        FillList(menuTypes_, 19);
    }
    menuTypes_->setToolTip(QStringLiteral("Выберите тип меню"));
    if (!SelectSavedDishCategory) {
        const int count = menuTypes_->count();
        int position = ReadUserNumber(DgKey(windowMode_), QStringLiteral("0"));
        position = std::min(position, count - 1);
        if (count > 0 && position < 0) {
            position = 0;
        }
        position = std::max(position, -1);
        // The new selection runs the menu type's handling.
        menuTypes_->setCurrentIndex(position);
    }
    menuTypes_->setVisible(true);
    if (!tabletView_) {
        listActivating_ = true;
        DayListClick();
        listActivating_ = false;
    }
    if (!firstActivation_) {
        if (!tabletView_) {
            RestoreListSelection();
        }
        EnsurePlanMenuDays();
    }
    firstActivation_ = false;
    ApplyPlanMenuEditLock();
    LogAction(QStringLiteral("Операция выполнена - обновление окна"));
}

void frmPM::Form_Deactivate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), false);
    port.SetMenuItemVisible(QStringLiteral("keyAct"), false);
    settings::WriteSetting(settings::kUserSection, DgKey(windowMode_),
                           QString::number(menuTypes_->currentIndex()));
}

void frmPM::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmPM::Form_Unload() {
    unloaded_ = true;
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), false);
    port.SetMenuItemVisible(QStringLiteral("keyAct"), false);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), false);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), false);
    settings::WriteSetting(settings::kUserSection, QStringLiteral("PMPB"),
                           check4_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    CloseSearchCard();
}

bool frmPM::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == days_ && windowMode_ == ref_mode::PlanMenus &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            QTimer::singleShot(0, this, [this] {
                DayItemClick(days_->currentItem());
                ShowRowStatus(days_);
            });
            return false;
        }
        if (watched == days_ || watched == dishes_) {
            HandleListKey(key->key(), key->modifiers(), watched == dishes_);
            return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                   key->key() == Qt::Key_Delete || key->key() == Qt::Key_Insert ||
                   key->key() == Qt::Key_F9;
        }
        if ((watched == menuTypes_ || watched == eaterTypes_) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            days_->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && watched == dishes_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            ShowRowStatus(dishes_);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Layout ----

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
    const int dpi = Dpi(this);
    const std::vector<int> widths =
        ColumnWidthsTwips(layout, PixelsToTwips(list->viewport()->width(), dpi));
    for (std::size_t i = 0; i < widths.size() && static_cast<int>(i) < list->columnCount(); ++i) {
        list->setColumnWidth(static_cast<int>(i), TwipsToPixels(widths[i], dpi));
    }
}

void frmPM::Form_Resize() {
    const int dpi = Dpi(this);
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
    int width = ReadUserNumber(QStringLiteral("minWidthRows"),
                               QString::number(kTabletSectionTwipsDefault)) + step;
    width = std::max(width, kTabletSectionTwipsDefault);
    settings::WriteSetting(settings::kUserSection, QStringLiteral("minWidthRows"),
                           QString::number(width));
    tablet_->setSectionWidth(width);
    Form_Resize();
}

// ---- Menu type, type of eaters, lock ----

void frmPM::MenuTypeChosen() {
    settings::WriteSetting(settings::kUserSection, DgKey(windowMode_),
                           QString::number(menuTypes_->currentIndex()));
    EnsurePlanMenuDays();
    const std::int32_t menuType = MenuTypeId();
    try {
        MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), menuType);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    if (tabletView_ && MenuTypeStatus != 2) {
        tabletView_ = false;
    }
    SetupPlanMenuToolbar(false);
    tablet_->setMenuTypeId(menuType);
    if (tabletView_) {
        {
            const QSignalBlocker blocker(eaterTypes_);
            FillList(eaterTypes_, 22, false, menuType);
        }
        if (eaterTypes_->count() == 0) {
            tablet_->setEaterTypeId(0);
            tablet_->fillPlanTablet(false, false);
        } else {
            eaterTypes_->setCurrentIndex(0);
            EaterTypeChosen();
        }
    } else {
        dishLayout_ = DayDishListLayout(MenuTypeStatus);
        if (dishes_->headerItem() != nullptr && dishes_->columnCount() > 1) {
            dishes_->headerItem()->setText(1, DishGroupCaption(MenuTypeStatus));
        }
        ref();
    }
    // The next find starts again from the first row.
    SearchPosition = 1;
    SearchStartPosition = 1;
    SearchFoundCount = 0;
    SearchWrapped = false;
    SearchGroupsVisited = -1;
    Form_Resize();
}

void frmPM::EaterTypeChosen() {
    if (tabletView_) {
        settings::WriteSetting(settings::kUserSection,
                               QStringLiteral("DG_TIP") + QString::number(windowMode_),
                               QString::number(eaterTypes_->currentIndex()));
    }
    tablet_->setEaterTypeId(eaterTypes_->currentIndex() < 0 ? 0 : eaterTypes_->currentData().toInt());
    tablet_->fillPlanTablet(false, false);
    Form_Resize();
}

void frmPM::ApplyPlanMenuEditLock() {
    if (windowMode_ != ref_mode::PlanMenus) {
        return;
    }
    const bool locked = PlanMenuEditLocked();
    for (const QString& key : kLockedButtons) {
        Button(key)->setEnabled(!locked);
    }
    MainWindowPort& port = CurrentMainWindowPort();
    for (const char* item : {"mnuDS1", "mnuDS2", "mnuDS3", "mnuDS4"}) {
        port.SetMenuItemEnabled(QLatin1String(item), !locked);
    }
    if (tabletView_) {
        for (const char* item : {"keyAddPM", "mnuEditPM", "mnuDelPM", "mnuCopyPM", "mnuCutPM"}) {
            port.SetMenuItemEnabled(QLatin1String(item), !locked);
        }
        port.SetMenuItemEnabled(QStringLiteral("mnuPastePM"),
                                !locked && Button(QStringLiteral("keyPaste"))->isEnabled());
    }
    setWindowTitle(locked ? RefWindowCaption[ref_mode::PlanMenus] +
                                QStringLiteral(" - Закрыт доступ для редактирования")
                          : RefWindowCaption[ref_mode::PlanMenus]);
}

void frmPM::ShowEditLockMessage() {
    ui::MsgBox(QStringLiteral("Извините, но план-меню запрещено редактировать. Для того чтобы "
                              "разрешить редактирование план-меню, выполните команду \"Сервис - "
                              "Параметры\" и снимите галочку \"Запретить изменения в "
                              "план-меню\"."),
               ui::Icon::Information);
}

void frmPM::SummaryOptionClicked(bool cost) {
    if (windowMode_ != ref_mode::PlanMenus || checksBusy_) {
        return;
    }
    if (CountRecords(AppDatabase(), QStringLiteral("select * from type_eating where id_type_menu=") +
                                        QString::number(MenuTypeId()) +
                                        QStringLiteral(" and not status=0")) > 0) {
        CurrentMainWindowPort().SetStatusText(cost ? QStringLiteral("Идет подсчет стоимости...")
                                                   : QStringLiteral("Идет подсчет витаминов..."));
        CalcPlanMenuSummary();
    }
    checksBusy_ = true;
    if (cost) {
        check2_->setChecked(check1_->isChecked());
    } else {
        check3_->setChecked(check5_->isChecked());
    }
    checksBusy_ = false;
}

void frmPM::TabletOptionClicked(bool cost) {
    // The tablet's next statistics follow the boxes also when the list view set them.
    tablet_->setCostShown(check2_->isChecked());
    tablet_->setVitaminsShown(check3_->isChecked());
    if (checksBusy_) {
        return;
    }
    if (menuTypes_->currentIndex() >= 0 && eaterTypes_->currentIndex() >= 0) {
        CurrentMenuTypeId = MenuTypeId();
        tablet_->calcTabletStats();
        tablet_->applyStatsColumnWidths();
    }
    checksBusy_ = true;
    if (cost) {
        check1_->setChecked(check2_->isChecked());
    } else {
        check5_->setChecked(check3_->isChecked());
    }
    checksBusy_ = false;
}
