/*
 * Builds the requirement window, opens it on the working copy its caller published, and handles
 * its layout, caption mark and closing. The constructor makes the controls first and then loads
 * them, copying the shared ids into the window's own fields, so that another window publishing
 * other ids leaves this one alone. Signals are connected before the loading, hence the refilling
 * flag that stands while the selectors are filled. Form_Resize places the body's controls by hand
 * in twips, and closeEvent lets the window go only after Form_Unload agrees.
 */
#include "requirement/frm_hpos.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/choice_lists.h"
#include "common/combo_box_helpers.h"
#include "common/command_barrier.h"
#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "common/window_opener.h"
#include "platform/flexgrid/flex_grid_view.h"
#include "platform/settings/settings.h"
#include "requirement/requirement_state.h"
#include "requirement/requirement_window_values.h"
#include "requirement/shortage_list.h"

namespace {

struct PrintMenuEntry {
    // Becomes the object name of the action: MenuItem finds the item by it and
    // Toolbar1_ButtonMenuClick picks the command from it. Separators carry one too, so that they
    // can be hidden along with their neighbours.
    const char* key;
    const char* text;
};

// The print menu in its order; "-" marks a separator.
constexpr PrintMenuEntry kPrintMenu[] = {
    {"keyVse", "Печатать все документы выписки питания"},
    {"keySV", "-"},
    {"keyVedPorc", "Меню-раскладка"},
    {"keyTreb", "Требование на выдачу продуктов (МТ)"},
    {"keyTrebSep", "-"},
    {"keyVedRasd", "Раздаточная ведомость"},
    {"keySvodPorc", "Сводные сведения (порционник)"},
    {"keyS", "-"},
    {"keyDen", "Печать меню-требования (нетто)"},
    {"keyPrintPovar", "Печать меню для повара (нетто)"},
    {"keyMTopit", "Печать меню по форме N 3-ОПит (нетто)"},
    {"keySepr", "-"},
    {"keyDenBrut", "Печать меню-требования (брутто)"},
    {"keyPrintPovarBrut", "Печать меню для повара (брутто)"},
    {"keyMTopitBrut", "Печать меню по форме N 3-ОПит (брутто)"},
    {"keySepr2", "-"},
    {"keyRodM", "Печать меню с калькуляцией"},
    {"keyRodM1", "Печать меню  без калькуляции"},
};

// Items the window keeps out of its print menu.
const QStringList kHiddenPrintItems = {
    QStringLiteral("keyVse"),     QStringLiteral("keySV"), QStringLiteral("keyVedRasd"),
    QStringLiteral("keyVedPorc"), QStringLiteral("keyS"),  QStringLiteral("keySvodPorc")};

// The order is that of PanelLine and of values_: entry N captions the value label N, so a line
// added or moved here must change in all three places.
const char* const kPanelCaptions[] = {"Продукт: ",
                                      "Прием пищи:",
                                      "Блюдо:",
                                      "Выход блюда:",
                                      "Тип довольствующихся:",
                                      "Количество довольствующихся:",
                                      "Остаток на складе:",
                                      "Необходимое количество:"};

// Whether a product of the working copy falls short of its need; a list that cannot be read
// counts as none.
bool HasShortProducts(jet::Database& database, const ShortageRequest& request) {
    // The answer only decides which view the window opens on, so a failed read is logged and the
    // opening goes on.
    try {
        return !ShortageList(database, request, ShortageFilter::Short, true).empty();
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        return false;
    }
}

}  // namespace

// Registers a factory, so each opening makes a new window. It is created without a parent and
// deletes itself on closing.
void RegisterRequirementWindow() {
    RegisterWindowClass(ref_mode::Requirement, []() -> QWidget* { return new frmHPos; });
}

frmHPos::frmHPos(QWidget* parent) : QWidget(parent) {
    // Nobody keeps a pointer that would delete the window; closing it frees it and its child
    // widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    activation_ = new ChildActivation(
        this,
        [this] {
            // An activation can still arrive after the unload has discarded the working copy, and
            // there would be no balances left to count.
            if (!unloaded_) {
                Form_Activate();
            }
        },
        [] {});
    // Form_Load fills and reads the controls, so they must all exist by then.
    BuildControls();
    // No size of its own: the document area opens it at most of its room, as other document
    // windows, so that the grid shows more than a row or two.
    Form_Load();
}

frmHPos::~frmHPos() = default;

int frmHPos::DotsPerInch() const {
    const int dpi = logicalDpiX();
    // A device that reports no density would turn every converted length into zero; 96 is the
    // customary screen density.
    return dpi > 0 ? dpi : 96;
}

// Creates the controls, then connects them as the last step, so nothing done while building
// reaches a handler. The toolbar sits above the body; the body has no layout, because Form_Resize
// sets the geometry of its children.
void frmHPos::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    outer->addWidget(toolbar_);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    outer->addWidget(body, 1);

    frame4_ = new QWidget(this);
    auto* row = new QHBoxLayout(frame4_);
    row->setContentsMargins(0, 0, 0, 0);
    cm1_ = new QComboBox(frame4_);
    cmPar_ = new QComboBox(frame4_);
    cmPar_->setToolTip(QStringLiteral("Выберите тип отображения количества"));
    auto* label16 = new QLabel(QStringLiteral("Сумма:"), frame4_);
    label16->setToolTip(RequirementSumTip());
    summText_ = new QLineEdit(QStringLiteral("0"), frame4_);
    summText_->setToolTip(RequirementSumTip());
    command1_ = new QPushButton(QStringLiteral("Сохранить и закрыть"), frame4_);
    for (QWidget* widget : std::initializer_list<QWidget*>{cm1_, cmPar_, label16, summText_,
                                                           command1_}) {
        row->addWidget(widget);
    }
    // Must follow the creation of frame4_, which the toolbar takes in as the widget of its last
    // action.
    BuildToolbar();

    cmdS_ = new QComboBox(body);
    cmdS_->setToolTip(QStringLiteral("Выберите тип групп"));
    cm2_ = new QComboBox(body);
    cm2_->setToolTip(QStringLiteral("Выберите тип групп"));
    list1_ = new QTreeWidget(body);
    list1_->setColumnCount(2);
    list1_->setHeaderHidden(true);
    list1_->setRootIsDecorated(false);
    hf1_ = new flexgrid::FlexGridView(body);
    hf1_->setWordWrap(true);
    check1_ = new QCheckBox(QStringLiteral("Показать все блюда"), body);
    check1_->setToolTip(QStringLiteral("Показывать все блюда, либо только блюда с выбранным продуктом"));

    frame1_ = new QGroupBox(QStringLiteral("Информационная панель:"), body);
    auto* panel = new QGridLayout(frame1_);
    for (int line = 0; line < 8; ++line) {
        auto* caption = new QLabel(QString::fromUtf8(kPanelCaptions[line]), frame1_);
        if (line == 1) {
            // Kept apart from the other captions because this line is either a meal or a dish
            // category, so its wording has to be reachable later.
            label6_ = caption;
        }
        if (line == 7) {
            label8_ = caption;
        }
        // The two store lines, 6 and 7, start as numbers and the others as a dash. Command2_Click
        // reads a dash in the dish line as no dish cell in hand, so the placeholder is more than
        // decoration.
        values_[static_cast<std::size_t>(line)] =
            new QLabel(line >= 6 ? QStringLiteral("0") : QStringLiteral("-"), frame1_);
        panel->addWidget(caption, line, 0);
        panel->addWidget(values_[static_cast<std::size_t>(line)], line, 1);
    }
    command2_ = new QPushButton(QStringLiteral("Заменить"), frame1_);
    // Starts in row 6 and spans two rows, so it stands beside both the balance and the need.
    panel->addWidget(command2_, 6, 2, 2, 1);
    panel->setColumnStretch(1, 1);

    // The view and the shortage filter take typed text, completed from their items; Enter in
    // the filter goes on to the products it lists.
    for (QComboBox* combo : {cm1_, cm2_}) {
        combo->setEditable(true);
        InstallComboCompletion(combo);
    }
    // Connected after the loop above, since a combo box has a line edit only once it is editable.
    ConnectGuarded(cm2_->lineEdit(), &QLineEdit::returnPressed, list1_,
                   [this] { list1_->setFocus(); });

    // From here on a change of index made by code runs the handlers just as a user's choice does;
    // Form_Load relies on that when it picks the opening view.
    ConnectGuarded(cm1_, &QComboBox::currentIndexChanged, this, [this] { Cm1_Click(); });
    ConnectGuarded(cm2_, &QComboBox::currentIndexChanged, this, [this] { Cm2_Click(); });
    ConnectGuarded(cmdS_, &QComboBox::currentIndexChanged, this, [this] { CmdS_Click(); });
    ConnectGuarded(cmPar_, &QComboBox::currentIndexChanged, this, [this] { CmPar_Click(); });
    ConnectGuarded(check1_, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    ConnectGuarded(list1_, &QTreeWidget::currentItemChanged, this, [this] { List1_Click(); });
    ConnectGuarded(hf1_, &flexgrid::FlexGridView::CellClicked, this,
                   [this] { ShowCellInformation(); });
    ConnectGuarded(hf1_, &flexgrid::FlexGridView::ArrowKeyPressed, this,
                   [this] { ShowCellInformation(); });
    ConnectGuarded(hf1_, &flexgrid::FlexGridView::CellDoubleClicked, this,
                   [this] { HF1_DblClick(); });
    ConnectGuarded(hf1_, &flexgrid::FlexGridView::EnterPressed, this, [this] { HF1_DblClick(); });
    ConnectGuarded(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ConnectGuarded(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Fills the toolbar with three buttons, hangs the print menu on the last of them and puts frame4_
// after them. Each action is named by its key, and the handlers receive that key rather than the
// action.
void frmHPos::BuildToolbar() {
    const auto addButton = [this](const QString& key, const QString& tip, const char* icon) {
        QAction* action = toolbar_->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), tip);
        action->setObjectName(key);
        action->setToolTip(tip);
        // The key is captured by value, because the click comes long after this function has
        // returned.
        ConnectGuarded(action, &QAction::triggered, this,
                       [this, key] { Toolbar1_ButtonClick(key); });
        return action;
    };
    addButton(QStringLiteral("keySav"), QStringLiteral("Сохранить меню-требование"),
              "document-save");
    addButton(QStringLiteral("keyOtm"), QStringLiteral("Обновить МТ"), "view-refresh");
    QAction* print = addButton(QStringLiteral("Den"), QStringLiteral("Печать"), "document-print");
    auto* menu = new QMenu(this);
    for (const PrintMenuEntry& entry : kPrintMenu) {
        const QString key = QString::fromLatin1(entry.key);
        const QString text = QString::fromUtf8(entry.text);
        // A separator is an action as well, so it can be named, though it gets no handler.
        QAction* item = text == QLatin1String("-") ? menu->addSeparator() : menu->addAction(text);
        item->setObjectName(key);
        if (text != QLatin1String("-")) {
            ConnectGuarded(item, &QAction::triggered, this,
                           [this, key] { Toolbar1_ButtonMenuClick(key); });
        }
    }
    print->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(print))) {
        // The button itself prints at once through its own key, while the arrow beside it opens
        // the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    auto* holder = new QWidgetAction(toolbar_);
    // The action takes ownership of the frame, which from then on is shown in the toolbar instead
    // of in the window itself.
    holder->setDefaultWidget(frame4_);
    holder->setObjectName(QStringLiteral("Рамка4"));
    toolbar_->addAction(holder);
}

QAction* frmHPos::Button(const QString& key) const {
    return ToolbarAction(toolbar_, key);
}

// Searches the menu of the print button by object name; null when no item has the key.
QAction* frmHPos::MenuItem(const QString& key) const {
    QAction* print = Button(QStringLiteral("Den"));
    for (QAction* item : print->menu()->actions()) {
        if (item->objectName() == key) {
            return item;
        }
    }
    return nullptr;
}

// Loads the window in a fixed order: own ids, caption and its mark, selectors, store, and last the
// first drawing. The selectors need the own copy id, and the drawing needs the selectors.
void frmHPos::Form_Load() {
    for (const QString& key : kHiddenPrintItems) {
        // The result is used unchecked, so every key in kHiddenPrintItems must also stand in
        // kPrintMenu.
        MenuItem(key)->setVisible(false);
    }
    MenuItem(QStringLiteral("keyTreb"))->setVisible(true);
    // The shared ids are read once, here. Afterwards the window works with its own, and another
    // requirement may be published without disturbing it.
    ownDayMenuId_ = RequirementDayMenuId;
    ownCopyId_ = WorkingCopyId;
    storedRequirementId_ = CurrentRecordId;
    SetWindowDocument(this, storedRequirementId_);
    ownExcludedExpenseId_ = ExcludedExpenseId;
    focusProductId_ = 0;
    // Filling a selector and setting its index fire the signals connected in BuildControls, before
    // the window is ready to be drawn.
    listRefilling_ = true;
    jet::Database& database = AppDatabase();

    const QString allDishes =
        settings::ReadSettingText(settings::kUserSection, QStringLiteral("bludo_prod"), {});
    // A setting never written reads as empty and counts as on, the same as "1"; any other text
    // switches it off.
    check1_->setChecked(allDishes.isEmpty() || allDishes == QLatin1String("1"));

    // The plain caption of the mode stands in when the detailed one cannot be read.
    QString caption = ProgramTables().windowCaption[ref_mode::Requirement];
    try {
        caption = RequirementCaption(database, ProgramTables().windowCaption[RequirementCallerKind],
                                     ownDayMenuId_, ownCopyId_);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    setWindowTitle(caption);
    if (RequirementIsNew) {
        // Must come after the caption is set: the mark is a character appended to it, and a later
        // setWindowTitle would wipe it while unsaved_ still stood.
        Mark();
    }

    FillList(cm1_, 41, false, 0, true, ownCopyId_);
    cm1_->setCurrentIndex(0);
    FillList(cmPar_, 255);
    const int quantities = settings::ReadSettingInt(settings::kUserSection,
                                                    QStringLiteral("ParamMT_BN"), 0);
    // A stored index may not fit the list: with three items, 2 is taken, while 3 or -1 falls back
    // to the first.
    cmPar_->setCurrentIndex(quantities >= 0 && quantities < cmPar_->count() ? quantities : 0);
    FillList(cm2_, 40);
    cm2_->setCurrentIndex(0);
    FillAllStoresList(cmdS_);

    const bool storeAccounting = StoreAccountingOn(database);
    cmdS_->setVisible(storeAccounting);
    cm2_->setVisible(storeAccounting);
    if (storeAccounting) {
        const std::int32_t store =
            LookupValue(database, QStringLiteral("select idSkl from menutm1 where idm1=?"),
                        {jet::Value(ownCopyId_)}, QStringLiteral("idSkl"))
                .toInt();
        // A store of 0 means all stores, the first item. One that is no longer in the list makes
        // findData return -1, which the check below turns into the first item as well.
        cmdS_->setCurrentIndex(store == 0 ? 0 : cmdS_->findData(store));
    }
    if (cmdS_->currentIndex() < 0) {
        cmdS_->setCurrentIndex(0);
    }
    shortageFilter_ = cm2_->currentData().toInt();
    listRefilling_ = false;
    // A requirement the store cannot cover opens on the view whose list shows the short
    // products; choosing it refreshes the list and the grid.
    if (storeAccounting &&
        HasShortProducts(database, {ownCopyId_, ownDayMenuId_, OwnStoreId()})) {
        cm1_->setCurrentIndex(kPerCategoryView);
    } else {
        // No index changes on this path, so no signal would draw the window.
        ref();
    }
}

void frmHPos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on showing and not in the constructor, where the window has no parent yet and so no
    // document area to connect to.
    activation_->connectToDocumentArea();
    Form_Resize();
}

void frmHPos::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Places the list with its selectors on the left, the grid on the right and the panel under the
// grid. A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and the base list
// width of 1815 gives 121 pixels.
void frmHPos::Form_Resize() {
    const int dpi = DotsPerInch();
    const auto px = [dpi](double twips) { return TwipsToPixels(twips, dpi); };
    const QWidget* body = hf1_->parentWidget();
    const int width = body->width();
    const int height = body->height();
    const int comboHeight = cm2_->sizeHint().height();
    const int listWidth = px(1815 + extraWidth_);
    const int checkHeight = check1_->sizeHint().height();
    const int frameHeight = frame1_->sizeHint().height();
    cmdS_->setGeometry(0, 0, listWidth, comboHeight);
    cm2_->setGeometry(0, comboHeight, listWidth, comboHeight);
    // Without store accounting both selectors are hidden and the list moves up to the top. With
    // it, a combo height of 24 starts the list at 48.
    const int listTop = StoreAccountingOn(AppDatabase()) ? 2 * comboHeight : 0;
    // In a very low window the difference goes negative, so it is held at zero; the grid and the
    // panel are bounded in the same way.
    list1_->setGeometry(0, listTop, listWidth, std::max(0, height - listTop - checkHeight));
    list1_->setColumnWidth(0, px(10));
    list1_->setColumnWidth(1, std::max(0, listWidth - px(50)));
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the window is not shown yet, and the grid would take the list's room.
    const bool listShown = !list1_->isHidden();
    const bool frameShown = !frame1_->isHidden();
    const int gridLeft = listShown ? listWidth + px(100) : px(10);
    const int gridHeight = height - (frameShown ? frameHeight : 0);
    hf1_->setGeometry(gridLeft, 0, std::max(0, width - gridLeft), std::max(0, gridHeight));
    frame1_->setGeometry(gridLeft, std::max(0, gridHeight), std::max(0, width - gridLeft),
                         frameHeight);
    check1_->setGeometry(px(50), std::max(0, height - checkHeight), listWidth, checkHeight);
    extraWidth_ = ExtraColumnWidth(PixelsToTwips(this->width(), dpi));
}

void frmHPos::closeEvent(QCloseEvent* event) {
    // Nothing may leave an event handler: a failure of the unload is told, and the window stays
    // open with its changes.
    bool unload = unloaded_;
    // The unload runs at most once. When it throws, the guard's result stops the test before the
    // answer counts; when it declines, the answer itself keeps the window open.
    if (!unloaded_ && !(RunGuarded(windowTitle(), [&] { unload = Form_Unload(); }) && unload)) {
        event->ignore();
        return;
    }
    // Set before the base handler, so that a further close event or an activation finds the unload
    // done.
    unloaded_ = true;
    QWidget::closeEvent(event);
}

// The flag and the asterisk change together, and a second call adds no second asterisk.
void frmHPos::Mark() {
    if (!unsaved_) {
        unsaved_ = true;
        setWindowTitle(windowTitle() + QLatin1Char('*'));
    }
}

void frmHPos::Unmark() {
    if (unsaved_) {
        unsaved_ = false;
        // Cuts the last character without looking at it, which holds as long as the caption is not
        // replaced while the mark is on.
        setWindowTitle(windowTitle().chopped(1));
    }
}

// An empty selector counts as all stores, the same as an item whose data is 0.
std::int32_t frmHPos::OwnStoreId() const {
    return cmdS_->currentIndex() < 0 ? 0 : cmdS_->currentData().toInt();
}

RequirementPrintTarget frmHPos::PrintTarget() const {
    return {ownDayMenuId_, storedRequirementId_, ownCopyId_, OwnStoreId()};
}

void frmHPos::HandOverIds() const {
    // Several windows may be open, each with its own day menu, while what they open reads this one
    // shared id. Every command therefore sets it first.
    RequirementDayMenuId = ownDayMenuId_;
}
