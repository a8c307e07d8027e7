/*
 * Runs the plan-menu window, which shows either a tablet for one type of eaters or a list of days
 * with their dishes. Choosing a menu type drives it: MenuTypeChosen reads the type's status,
 * settles the view in tabletView_, and refills the tablet through EaterTypeChosen or the lists
 * through ref(). Form_Activate refills the menu-type box and restores the saved position, which
 * Form_Deactivate and MenuTypeChosen store. The edit lock is applied at the end of activation.
 * Cost and vitamin boxes exist once per view and are kept equal under checksBusy_.
 */
#include "planmenu/frm_pm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/choice_lists.h"
#include "common/grid_mouse_wheel.h"
#include "common/guarded_connect.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/reference_state.h"
#include "common/setting_number.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "planmenu/plan_menu_list.h"
#include "planmenu/summary_norms.h"
#include "planmenu/tablet_edit_lock.h"
#include "planmenu/tablet_widget.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"

namespace {

// The setting holds the position in the menu-type box, not the menu type's id, with a separate key
// for each window mode.
QString DgKey(int mode) { return QStringLiteral("DG") + QString::number(mode); }

// These follow the edit lock as a group. keyPaste is not among them: ApplyPlanMenuEditLock only
// reads its state. Each key must name an existing toolbar button, since the lock uses the result
// of Button() directly.
const QStringList kLockedButtons = {
    QStringLiteral("keyUp"),    QStringLiteral("keyAdd"), QStringLiteral("keyEdit"),
    QStringLiteral("keyCopy"),  QStringLiteral("keyCopy1"), QStringLiteral("keyDel"),
    QStringLiteral("keyDelAll"), QStringLiteral("keyDown"), QStringLiteral("keyCut")};

}  // namespace

int frmPM::DotsPerInch() const {
    // 96 dots per inch stand in when the screen reports no usable value.
    const int dpi = logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

int frmPM::UserNumber(const QString& key, const QString& defaultText) {
    const QString stored = settings::ReadSettingText(settings::kUserSection, key, defaultText);
    // "," counts as the decimal point too. A hand-edited number past the range of an int gives
    // the default, as one past the range of a double does.
    const std::optional<double> number = SettingNumber(
        QLatin1Char('0') + QString(stored).replace(QLatin1Char(','), QLatin1Char('.')));
    // The range is tested before the cast, because converting a double that does not fit into an
    // int is undefined.
    if (!number || *number > std::numeric_limits<int>::max()) {
        return static_cast<int>(jet::ValLocal(QLatin1Char('0') + defaultText));
    }
    return static_cast<int>(*number);
}

frmPM::frmPM(QWidget* parent) : QWidget(parent) {
    // The window deletes itself after closing, so nobody may keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    activation_ = new ChildActivation(
        this,
        [this] {
            // Activation may still change between closing and deletion. After Form_Unload these
            // callbacks do nothing, so the closed window no longer touches the main menu or its
            // saved position.
            if (!unloaded_) {
                Form_Activate();
            }
        },
        [this] {
            if (!unloaded_) {
                Form_Deactivate();
            }
        });
    // These fields and the layouts are set before BuildControls and Form_Activate run, as the
    // first activation already chooses its path by tabletView_, windowMode_ and firstActivation_.
    tabletView_ = true;
    checksBusy_ = false;
    windowMode_ = RefKind;
    firstActivation_ = true;
    daySortColumn_ = 1;
    setWindowTitle(ProgramTables().windowCaption[ref_mode::PlanMenus]);
    MenuTypeStatus = 2;
    dayLayout_ = PlanDayListLayout();
    dishLayout_ = DayDishListLayout(MenuTypeStatus);
    BuildControls();
    SetListViewColumns(days_, dayLayout_);
    SetListViewColumns(dishes_, dishLayout_);
    SetupPlanMenuToolbar(true);
    // Called directly for the first fill. It clears firstActivation_, so later activations also
    // restore the list selection and ensure the days.
    Form_Activate();
    check4_->setChecked(UserNumber(QStringLiteral("PMPB"), QStringLiteral("1")) != 0);
    // Passed on explicitly, because setChecked sends no signal when the box already has that
    // state.
    tablet_->setRepeatCheck(check4_->isChecked());
    HookGridMouseWheel(this);
    // Wide enough for the whole toolbar, so the menu-type and eater boxes are not folded away
    // behind its extension button; the document area bounds this to what it can show.
    resize(std::max(TwipsToPixels(12000, DotsPerInch()), toolbar_->sizeHint().width()),
           TwipsToPixels(8500, DotsPerInch()));
}

frmPM::~frmPM() {
    // CommandListView outlives this window and would be left pointing at a deleted list. It is
    // cleared only if it names one of this window's lists, since another window may have set it
    // meanwhile.
    if (CommandListView == days_ || CommandListView == dishes_) {
        CommandListView = nullptr;
    }
}

// 0 means that nothing is selected; otherwise the id is the data of the current item. EaterTypeId
// follows the same rule.
std::int32_t frmPM::MenuTypeId() const {
    return menuTypes_->currentIndex() < 0 ? 0 : menuTypes_->currentData().toInt();
}

std::int32_t frmPM::EaterTypeId() const {
    return eaterTypes_->currentIndex() < 0 ? 0 : eaterTypes_->currentData().toInt();
}

void frmPM::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, so this call has to bear
    // repetition.
    activation_->connectToDocumentArea();
    Form_Resize();
}

void frmPM::Form_Activate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemEnabled(QStringLiteral("mnuPoisk"), true);
    port.SetMenuItemEnabled(QStringLiteral("mnuPoiskd"), true);
    SetupPlanMenuToolbar(false);
    {
        // Refilling would otherwise announce passing selections; the wanted one is made further
        // down, after signals are back on.
        const QSignalBlocker blocker(menuTypes_);
        FillList(menuTypes_, 19);
    }
    menuTypes_->setToolTip(QStringLiteral("Выберите тип меню"));
    if (!SelectSavedDishCategory) {
        const int count = menuTypes_->count();
        int position = UserNumber(DgKey(windowMode_), QStringLiteral("0"));
        // Fits the saved position to the present list: with three menu types a saved 5 becomes 2.
        // An empty list gives min(0, -1) = -1, which selects nothing.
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
    // Comes after the toolbar set-up and the selection, so that the lock has the last word on
    // which buttons are enabled.
    ApplyPlanMenuEditLock();
    LogAction(QStringLiteral("Операция выполнена - обновление окна"));
}

void frmPM::Form_Deactivate() {
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetMenuItemVisible(QStringLiteral("mnuDeySpr"), false);
    port.SetMenuItemVisible(QStringLiteral("keyAct"), false);
    // Form_Activate empties and refills the box, so the position must be stored here to be found
    // again.
    settings::WriteSetting(settings::kUserSection, DgKey(windowMode_),
                           QString::number(menuTypes_->currentIndex()));
}

void frmPM::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmPM::Form_Unload() {
    // Set first, so that an activation change during the rest of the unloading is already ignored.
    // Form_Deactivate is then no longer called, which is why its hiding of the two menu items is
    // repeated below.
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
            // The filter sees the key before the list has moved its current row. A zero timer
            // postpones the work until the list has handled the key, and false lets the key
            // through. With `this` as context the call is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                RunGuarded(GuardedCommandName(days_, this), [this] {
                    DayItemClick(days_->currentItem());
                    ShowRowStatus(days_);
                });
            });
            return false;
        }
        if (watched == days_ || watched == dishes_) {
            HandleListKey(key->key(), key->modifiers(), watched == dishes_);
            // HandleListKey gets every key, but only these are kept from the list itself. Arrows
            // and letters still reach it for normal navigation.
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
    // On release the dish list has already moved, so the status describes the new row without a
    // timer.
    if (event->type() == QEvent::KeyRelease && watched == dishes_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            ShowRowStatus(dishes_);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Menu type, type of eaters, lock ----

void frmPM::MenuTypeChosen() {
    settings::WriteSetting(settings::kUserSection, DgKey(windowMode_),
                           QString::number(menuTypes_->currentIndex()));
    EnsurePlanMenuDays();
    const std::int32_t menuType = MenuTypeId();
    // If the status cannot be read, the error is logged and the previous MenuTypeStatus stays in
    // force for the steps below.
    try {
        MenuTypeStatus = MenuTypeStatusOf(AppDatabase(), menuType);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    // The tablet is used only for menu types of status 2. This switch goes one way: choosing a
    // status 2 type later does not bring the tablet back here. It comes before the toolbar set-up,
    // which then sees the final view.
    if (tabletView_ && MenuTypeStatus != 2) {
        tabletView_ = false;
    }
    SetupPlanMenuToolbar(false);
    tablet_->setMenuTypeId(menuType);
    // The save of a dish row reads the chosen menu type.
    RowMenuTypeId = menuType;
    if (tabletView_) {
        {
            // Filling the box would otherwise report its first item before the list is complete;
            // the choice is made explicitly below.
            const QSignalBlocker blocker(eaterTypes_);
            ListQueryContext eaterList;
            eaterList.menuTypeId = menuType;
            FillList(eaterTypes_, 22, eaterList);
        }
        if (eaterTypes_->count() == 0) {
            // Without types of eaters the tablet is still refilled, with id 0, so it does not go
            // on showing the previous menu type.
            tablet_->setEaterTypeId(0);
            tablet_->fillPlanTablet(false, false);
        } else {
            eaterTypes_->setCurrentIndex(0);
            // Called directly, because setCurrentIndex(0) sends no change signal when the first
            // item is already current.
            EaterTypeChosen();
        }
    } else {
        dishLayout_ = DayDishListLayout(MenuTypeStatus);
        // The heading of the second column depends on the menu type's status; it is touched only
        // when that column exists.
        if (dishes_->headerItem() != nullptr && dishes_->columnCount() > 1) {
            dishes_->headerItem()->setText(1, DishGroupCaption(MenuTypeStatus));
        }
        ref();
    }
    // The next find starts again from the first row.
    ListSearching().startAt(1);
    Form_Resize();
}

void frmPM::EaterTypeChosen() {
    if (tabletView_) {
        settings::WriteSetting(settings::kUserSection,
                               QStringLiteral("DG_TIP") + QString::number(windowMode_),
                               QString::number(eaterTypes_->currentIndex()));
    }
    // The id must be set before the fill, which takes no id of its own.
    tablet_->setEaterTypeId(EaterTypeId());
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
        // Pasting needs two things at once: no lock, and an enabled keyPaste button. Lifting the
        // lock alone does not enable it.
        port.SetMenuItemEnabled(QStringLiteral("mnuPastePM"),
                                !locked && Button(QStringLiteral("keyPaste"))->isEnabled());
    }
    setWindowTitle(locked ? ProgramTables().windowCaption[ref_mode::PlanMenus] +
                                QStringLiteral(" - Закрыт доступ для редактирования")
                          : ProgramTables().windowCaption[ref_mode::PlanMenus]);
}

void frmPM::ShowEditLockMessage() {
    ui::MsgBox(QStringLiteral("Извините, но план-меню запрещено редактировать. Для того чтобы "
                              "разрешить редактирование план-меню, выполните команду \"Сервис - "
                              "Параметры\" и снимите галочку \"Запретить изменения в "
                              "план-меню\"."),
               ui::Icon::Information);
}

void frmPM::SummaryOptionClicked(bool cost) {
    // The checksBusy_ test stops a box set by TabletOptionClicked from starting a second
    // calculation here.
    if (windowMode_ != ref_mode::PlanMenus || checksBusy_) {
        return;
    }
    // The summary is calculated only if the menu type has at least one type_eating row with a
    // status other than 0. The boxes are brought into step either way.
    if (CountRecords(AppDatabase(), QStringLiteral("select * from type_eating where id_type_menu=") +
                                        QString::number(MenuTypeId()) +
                                        QStringLiteral(" and not status=0")) > 0) {
        CurrentMainWindowPort().SetStatusText(cost ? QStringLiteral("Идет подсчет стоимости...")
                                                   : QStringLiteral("Идет подсчет витаминов..."));
        CalcPlanMenuSummary();
    }
    // The list view's check1_ (cost) and check5_ (vitamins) are copied to the tablet's check2_ and
    // check3_. While the flag is up, TabletOptionClicked takes over the new box states but returns
    // before calculating.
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
    // Statistics need both a menu type and a type of eaters. With either missing, only the display
    // options and the paired box change.
    if (menuTypes_->currentIndex() >= 0 && eaterTypes_->currentIndex() >= 0) {
        // Shared state, set before the calculation so that it names the menu type shown in this
        // window.
        CurrentMenuTypeId = MenuTypeId();
        tablet_->calcTabletStats();
        tablet_->applyStatsColumnWidths();
    }
    // The reverse copy, from the tablet's boxes to the list view's, under the same guard against
    // calling back and forth.
    checksBusy_ = true;
    if (cost) {
        check1_->setChecked(check2_->isChecked());
    } else {
        check5_->setChecked(check3_->isChecked());
    }
    checksBusy_ = false;
}
