/*
 * Builds the plan-menu window's toolbar from two fixed tables and then fits it to the list or the
 * tablet view. BuildToolbar turns each table row into an action named by its key and hangs the
 * drop-down menus on the rows that have one; clicks go to the window's two click handlers with
 * that key. Button and MenuItem later find the actions by the same keys, so the keys tie tables,
 * handlers and SetupPlanMenuToolbar together. BuildToolbar has to run before SetupPlanMenuToolbar,
 * which otherwise finds no action to change.
 */
#include "planmenu/frm_pm_toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/main_window_port.h"
#include "common/shared_state.h"
#include "planmenu/frm_pm.h"

// The table is built on the first call and handed out by reference. Row order is the order on the
// toolbar. The last two fields are the first shown and enabled states: keyCut starts hidden but
// enabled, keyPaste hidden and disabled. Separators have keys as well, so they can be shown and
// hidden like buttons.
const std::vector<PlanMenuToolbarButton>& PlanMenuToolbarButtons() {
    using K = PlanMenuButtonKind;
    static const std::vector<PlanMenuToolbarButton> buttons = {
        {"keyTable", K::Check, "format-justify-fill", "Режим таблицы", true, true},
        {"keyMap", K::Check, "view-grid", "Режим планшета", true, true},
        {"keyPm", K::Separator, {}, {}, true, true},
        {"keyAdd", K::Button, "document-new", "Новая запись", true, true},
        {"keyEdit", K::Button, "document-edit", "Изменить", true, true},
        {"keyCopy", K::Button, "edit-copy", "Копировать", true, true},
        {"keyCopy1", K::Button, "edit-copy", "Копировать день", true, true},
        {"keyDel", K::Button, "edit-delete", "Удалить", true, true},
        {"keyPC", K::Separator, {}, {}, false, true},
        {"keyCut", K::Button, "edit-cut", "Вырезать", false, true},
        {"keyPaste", K::Button, "edit-paste", "Вставить", false, false},
        {"keySepAll1", K::Separator, {}, {}, false, true},
        {"keyDelAll11", K::Button, "edit-clear", "Удалить план-меню", false, true},
        {"keySepImp", K::Separator, {}, {}, true, true},
        {"keyUp", K::Button, "go-up", "Переместить строку вверх", true, true},
        {"keyDown", K::Button, "go-down", "Переместить строку вниз", true, true},
        {"SepBlu", K::Separator, {}, {}, true, true},
        {"keyFind", K::DropDown, "document-open", "Открыть рецептуру", false, false},
        {"keySepP", K::Separator, {}, {}, true, true},
        {"PrintV", K::DropDown, "document-print", "Печать", true, true},
        {"PrintV1", K::Button, "document-print", "Печать", false, true},
        {"keySep", K::Separator, {}, {}, true, true},
        {"keyAn", K::DropDown, "dialog-information",
         "Анализ плана-меню на соответствие нормам питания", false, true},
        {"keySepP1", K::Separator, {}, {}, false, true},
        {"keySepAll", K::Placeholder, {}, {}, true, true},
        {"keysepudpl", K::Separator, {}, {}, true, true},
        {"keyDelAll", K::Button, "edit-clear", "Удалить план-меню", true, true},
    };
    return buttons;
}

std::vector<PlanMenuToolbarMenuItem> PlanMenuButtonMenu(const QString& key) {
    if (key == QLatin1String("keyFind")) {
        return {{"keyFind1", "Найти блюдо"}, {"keyFindOpen", "Открыть рецептуру"}};
    }
    if (key == QLatin1String("keyAn")) {
        return {{"keyAnn", "Анализ плана-меню на соответствие нормам питания"},
                {"keyAnPr", "Анализ распределения пищевых веществ и энергии плана-меню"},
                {"keyAnPrPov", "Анализ плана-меню на повтор блюд в разрезе 3х дней"},
                {"keyAnProd", "Анализ продуктов в разрезе блюд плана-меню"}};
    }
    if (key == QLatin1String("PrintV")) {
        // A text of "-" makes a separator, whatever its key. A third field of false hides the
        // entry at first, as for keyPrintPMP, which SetupPlanMenuToolbar shows in the tablet view
        // only.
        return {{"keyPrintPMP", "План-меню (планшет)", false},
                {"printSep1", "-"},
                {"keyPlan", "План-меню по блюдам (по СанПиН)"},
                {"keyPlanCalcS", "План-меню по блюдам с калькуляцией (по СанПиН)"},
                {"keyPlanCalc", "План-меню по блюдам (с калькуляцией)"},
                {"printSep2", "-"},
                {"keypl", "План-меню по продуктам (по СанПиН)"},
                {"keyplCalcS", "План-меню по продуктам с калькуляцией (по СанПиН)"},
                {"keyplCalc", "План-меню по продуктам (с калькуляцией)"},
                {"keySepTK", "-"},
                {"keyCard", "Технологические карты"},
                {"keyCalc", "Калькуляционная карточка"},
                {"HimSostav", "Химический состав блюд", false},
                {"", "-", false}};
    }
    return {};
}

// ---- The window's toolbar ----

void frmPM::BuildToolbar() {
    for (const PlanMenuToolbarButton& item : PlanMenuToolbarButtons()) {
        QAction* action = nullptr;
        if (item.kind == PlanMenuButtonKind::Separator) {
            action = toolbar_->addSeparator();
        } else if (item.kind == PlanMenuButtonKind::Placeholder) {
            // The widget action takes ownership of frame4_, so the frame must exist before this
            // method runs and lives as long as the action does.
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
            ConnectGuarded(action, &QAction::triggered, this,
                           [this, key] { Toolbar1_ButtonClick(key); });
        }
        // The key becomes the object name, which is what later lookups compare; an action without
        // it could not be found again.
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
                    // The entry is captured by value because the items vector dies at the end of
                    // this loop pass, long before a click arrives.
                    ConnectGuarded(menuItem, &QAction::triggered, this, [this, entry] {
                        Toolbar1_ButtonMenuClick(entry.key, entry.text);
                    });
                }
            }
            action->setMenu(menu);
            // MenuButtonPopup splits the button: its face still triggers the action and so
            // Toolbar1_ButtonClick, while the arrow opens the menu, whose items go to
            // Toolbar1_ButtonMenuClick.
            if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    // setChecked emits toggled but not triggered, so the list view is marked here without running
    // the click handler.
    Button(QStringLiteral("keyTable"))->setChecked(true);
}

// Never returns null, so callers can chain setters without a check. The price is that a misspelt
// key changes nothing on screen and gives no error.
QAction* frmPM::Button(const QString& key) const {
    if (QAction* action = ToolbarAction(toolbar_, key)) {
        return action;
    }
    // A missing button is skipped: the caller works on a stand-in nobody shows.
    static QAction* const none = new QAction(nullptr);
    return none;
}

// Searches the menus in toolbar order and returns the first match, so an item key has to be unique
// across all drop-downs. Like Button, it gives a shared unseen action when the key is not found.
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

// Can be called again after each change of view or menu type. The firstSetup block sets the common
// starting state, and the lines after it adjust that state to the view, so they must stay behind
// it: keyPrintPMP is shown in the block and hidden again further down when the list view is on.
void frmPM::SetupPlanMenuToolbar(bool firstSetup) {
    MainWindowPort& port = CurrentMainWindowPort();
    const int dpi = DotsPerInch();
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
    // The tablet view is open to menu types with status 2 only. For any other status the view
    // falls back to the list, and this has to happen before tabletView_ is copied into the local
    // flag that drives the rest.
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
    // The list view turns these two main-menu items on; switching to the tablet leaves their
    // visibility as it was.
    if (!tablet) {
        port.SetMenuItemVisible(QStringLiteral("mnuDS0"), true);
        port.SetMenuItemVisible(QStringLiteral("mnuDS00"), true);
    }
    // The two view buttons are kept opposite by hand, as no action group links them.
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
    // The frame is wider in the tablet view to make room for the eater types: at 1440 twips to the
    // inch, 7650 twips are 510 pixels at 96 dpi, against about 333 for 5000.
    frame4_->setFixedWidth(TwipsToPixels(tablet ? 7650 : 5000, dpi));
    // Each view has its own pair of check boxes, and the view being set up takes over the other
    // pair's state: check1_ goes to check2_ and check5_ to check3_ for the tablet, the reverse for
    // the list. checksBusy_ is up meanwhile to tell these changes from a user's click.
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
