#include "orders/frm_avt_prich.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "common/choice_lists.h"
#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "orders/frm_a.h"
#include "orders/order_settings.h"

namespace {

constexpr int kMinDays = 1;
constexpr int kMaxDays = 5;
constexpr int kNameColumn = 1;
constexpr int kCountColumn = 2;
constexpr int kWorkIdColumn = 3;
const QString kCaption = QStringLiteral("Параметры автозаказа");

// Writes a change made on screen into the work copy. When the write fails, `undo` puts the
// screen back as the work copy still holds it and the failure goes on to be told: a box left
// ticked that the work copy lacks would be saved by OK without its tick.
void WriteShownChange(const std::function<void()>& write, const std::function<void()>& undo) {
    try {
        write();
    } catch (const jet::Error&) {
        undo();
        throw;
    }
}

}  // namespace

frmAvtPrich::frmAvtPrich(jet::Database& database, QWidget* parent)
    : QDialog(parent), database_(database) {
    setObjectName(QStringLiteral("frmAvtPrich"));
    setWindowTitle(kCaption);

    Check1 = new QCheckBox(QStringLiteral("Использовать автоматический заказ"));
    Check1->setObjectName(QStringLiteral("Check1"));
    Label1 = new QLabel(QStringLiteral("Создавать автоматический заказ на:"));
    Txt = new QLineEdit(QStringLiteral("3"));
    Txt->setObjectName(QStringLiteral("Txt"));
    UpDown1Up = new QToolButton;
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton;
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    TS = new QTabBar;
    TS->setObjectName(QStringLiteral("TS"));
    Check2 = new QCheckBox(QStringLiteral("Учитывать в расчетах"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Spr = new QTreeWidget;
    Spr->setObjectName(QStringLiteral("Spr"));
    Spr->setRootIsDecorated(false);
    Spr->setHeaderLabels({QString(), QStringLiteral("Тип довольствующихся"),
                          QStringLiteral("Количество"), QStringLiteral("IDAv")});
    Spr->setColumnHidden(0, true);
    Spr->setColumnHidden(kWorkIdColumn, true);
    const DialogButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("Ok"), QStringLiteral("Cancel"));
    Ok = buttons.ok;
    Cancel = buttons.cancel;

    auto* days = new QHBoxLayout;
    days->addWidget(Label1);
    days->addWidget(Txt);
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    upDown->addWidget(UpDown1Up);
    upDown->addWidget(UpDown1Down);
    days->addLayout(upDown);
    days->addStretch();
    auto* tabArea = new QHBoxLayout;
    tabArea->addWidget(Check2);
    tabArea->addWidget(Combo1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Check1);
    layout->addLayout(days);
    layout->addWidget(TS);
    layout->addLayout(tabArea);
    layout->addWidget(Spr, 1);
    layout->addWidget(buttons.box);

    ConnectGuarded(Check1, &QCheckBox::clicked, this, &frmAvtPrich::Check1_Click);
    ConnectGuarded(Check2, &QCheckBox::clicked, this, &frmAvtPrich::Check2_Click);
    ConnectGuarded(Combo1, &QComboBox::activated, this, &frmAvtPrich::Combo1_Activated);
    ConnectGuarded(Combo1, &QComboBox::editTextChanged, this, [this] {
        if (!IsLoading && Combo1->lineEdit()->hasFocus()) {
            MarkModified();
        }
    });
    ConnectGuarded(UpDown1Up, &QToolButton::clicked, this, [this] { StepDays(1); });
    ConnectGuarded(UpDown1Down, &QToolButton::clicked, this, [this] { StepDays(-1); });
    ConnectGuarded(TS, &QTabBar::currentChanged, this, &frmAvtPrich::TS_Click);
    ConnectGuarded(Spr, &QTreeWidget::itemDoubleClicked, this, &frmAvtPrich::Spr_DblClick);
    ConnectGuarded(Ok, &QPushButton::clicked, this, &frmAvtPrich::Ok_Click);
    ConnectGuarded(Cancel, &QPushButton::clicked, this, &frmAvtPrich::Cancel_Click);

    const std::vector<SettingsTab> tabs = [&] {
        try {
            ClearSettingsWorkCopy(database_);
            return SettingsTabs(database_);
        } catch (const jet::Error& error) {
            LogSkippedError(error);
            return std::vector<SettingsTab>{};
        }
    }();
    if (tabs.empty()) {
        ui::MsgBox(QStringLiteral("Для создания параметров автоматического заказа необходимо "
                                  "сначала внести данные о плане-меню."),
                   ui::Icon::Information);
        return;
    }
    std::optional<int> savedDays;
    try {
        savedDays = LoadSettingsWorkCopy(database_);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    {
        const QSignalBlocker blocker(TS);
        for (const SettingsTab& tab : tabs) {
            TS->setTabData(TS->addTab(tab.name), tab.menuTypeId);
        }
    }
    Check1->setChecked(savedDays.has_value());
    if (savedDays) {
        Txt->setText(QString::number(*savedDays));
    }
    FillAllStoresList(Combo1);
    Check1_Click();
    TS->setCurrentIndex(0);
    ShowTab();
    IsLoading = false;
    loaded_ = true;
}

void frmAvtPrich::MarkModified() {
    if (IsLoading || modified_) {
        return;
    }
    modified_ = true;
    setWindowTitle(windowTitle() + QLatin1Char('*'));
}

std::int32_t frmAvtPrich::SelectedStoreId() const {
    return Combo1->currentIndex() < 0 ? 0 : Combo1->currentData().toInt();
}

int frmAvtPrich::TypedDayCount() const {
    return ParseDayCount(Txt->text()).value_or(0);
}

void frmAvtPrich::Check1_Click() {
    MarkModified();
    const bool on = Check1->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(TS), static_cast<QWidget*>(Check2), static_cast<QWidget*>(Combo1),
          static_cast<QWidget*>(Spr), static_cast<QWidget*>(Txt), static_cast<QWidget*>(UpDown1Up),
          static_cast<QWidget*>(UpDown1Down)}) {
        control->setEnabled(on);
    }
    Combo1->setEnabled(on && Check2->isChecked());
}

void frmAvtPrich::Check2_Click() {
    MarkModified();
    Combo1->setEnabled(Check2->isChecked() && Check1->isChecked());
    if (TabMenuTypeId == 0 || IsLoading) {
        return;
    }
    const bool inUse = Check2->isChecked();
    WriteShownChange([&] { SetTabInUse(database_, TabMenuTypeId, inUse); },
                     [&] {
                         Check2->setChecked(!inUse);
                         Combo1->setEnabled(!inUse && Check1->isChecked());
                     });
}

void frmAvtPrich::Combo1_Activated() {
    if (TabMenuTypeId == 0) {
        return;
    }
    MarkModified();
    const std::int32_t storeId = SelectedStoreId();
    WriteShownChange([&] { SetTabStore(database_, TabMenuTypeId, storeId); },
                     [&] { Combo1->setCurrentIndex(Combo1->findData(shownStoreId_)); });
    shownStoreId_ = storeId;
}

void frmAvtPrich::StepDays(int step) {
    const int current = TypedDayCount();
    Txt->setText(QString::number(std::clamp(current + step, kMinDays, kMaxDays)));
    MarkModified();
}

void frmAvtPrich::TS_Click(int index) {
    if (IgnoreTabClick || IsLoading) {
        return;
    }
    if (Check2->isChecked()) {
        for (int row = 0; row < Spr->topLevelItemCount(); ++row) {
            if (!Spr->topLevelItem(row)->text(kWorkIdColumn).isEmpty()) {
                continue;
            }
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Необходимо обязательно указать количество довольствующихся "
                               "отличное от нуля. Не использовать данное план-меню в расчетах "
                               "автоматического заказа?"),
                ui::Icon::Question, ui::Buttons::YesNo);
            if (answer != ui::Answer::Yes) {
                IgnoreTabClick = true;
                TS->setCurrentIndex(shownTab_);
                IgnoreTabClick = false;
                return;
            }
            Check2->setChecked(false);
            Check2_Click();
            break;
        }
    }
    (void)index;
    ShowTab();
}

void frmAvtPrich::ShowTab() {
    shownTab_ = TS->currentIndex();
    TabMenuTypeId = TS->tabData(shownTab_).toInt();
    SettingsTabState state;
    try {
        state = ShowSettingsTab(database_, TabMenuTypeId, TypedDayCount());
    } catch (const jet::Error& error) {
        // The rows of the tab left are not shown under the tab chosen.
        Spr->clear();
        LogSkippedError(error);
        return;
    }
    Check2->setChecked(state.inUse);
    Combo1->setEnabled(state.inUse && Check1->isChecked());
    const int store = Combo1->findData(state.storeId);
    if (store >= 0) {
        Combo1->setCurrentIndex(store);
    }
    shownStoreId_ = state.storeId;
    Spr->clear();
    for (const EaterCountRow& row : state.rows) {
        auto* item = new QTreeWidgetItem(Spr);
        item->setData(0, Qt::UserRole, row.eaterTypeId);
        item->setText(kNameColumn, row.name);
        item->setText(kCountColumn, QString::number(row.count));
        if (row.workId != 0) {
            item->setText(kWorkIdColumn, QString::number(row.workId));
        }
    }
}

void frmAvtPrich::Spr_DblClick(QTreeWidgetItem* item) {
    if (!Check2->isChecked() || item == nullptr) {
        return;
    }
    FrmA dialog(item->text(kNameColumn), item->text(kCountColumn).toInt(), this);
    dialog.exec();
    if (!dialog.count()) {
        return;
    }
    const int count = *dialog.count();
    std::int32_t workId = 0;
    if (!SkipAndLogErrors([&] {
            workId = SetEaterCount(database_, TabMenuTypeId, item->data(0, Qt::UserRole).toInt(),
                                   count, SelectedStoreId(), TypedDayCount(), Check2->isChecked());
        })) {
        return;
    }
    item->setText(kCountColumn, QString::number(count));
    item->setText(kWorkIdColumn, QString::number(workId));
    MarkModified();
}

void frmAvtPrich::Ok_Click() {
    const std::optional<int> days = ParseDayCount(Txt->text());
    if (Check1->isChecked() && !days) {
        ui::MsgBox(QStringLiteral("Количество дней должно быть целым числом больше нуля."),
                   ui::Icon::Warning);
        return;
    }
    try {
        SaveSettings(database_, Check1->isChecked(), days.value_or(0));
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Параметры автозаказа не сохранены: ") + error.description(),
                   ui::Icon::Warning);
        return;
    }
    saved_ = true;
    accept();
}

void frmAvtPrich::Cancel_Click() {
    if (modified_ &&
        ui::MsgBox(QStringLiteral("Были внесены изменения. Сохранить?"), ui::Icon::Question,
                   ui::Buttons::YesNo) == ui::Answer::Yes) {
        Ok_Click();
        return;
    }
    SkipAndLogErrors([&] { ClearSettingsWorkCopy(database_); });
    reject();
}
