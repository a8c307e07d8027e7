/*
 * Lets the user edit the program settings in a modal dialog and applies the changes to the running
 * program. The constructor builds and connects the controls, then Form_Load fills them from
 * LoadProgramSettings. Small click handlers keep dependent controls in step, both when the user
 * clicks and while the values are being loaded. OK gathers the controls into a new ProgramSettings
 * and saves it; only after a successful save are menus and dish forms updated, guided by the
 * SettingsChanges that come back. Cancel leaves without saving.
 */
#include "app/frm_parameters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/frm_main.h"
#include "app/program_settings.h"
#include "common/action_log.h"
#include "common/choice_lists.h"
#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/named_widget.h"
#include "common/program_switches.h"
#include "common/program_values.h"
#include "common/window_opener.h"

namespace {

// The box is created without a parent; the layout it is later added to gives it one. The same name
// serves as the identifier handed to Named.
QCheckBox* Box(const char* name, const char* caption) {
    return Named(new QCheckBox(QString::fromUtf8(caption)), name);
}

// Because the layout is installed on the group box, addWidget makes the group the parent of each
// widget, and the widgets are deleted together with it.
QGroupBox* Group(const char* caption, std::initializer_list<QWidget*> widgets) {
    auto* group = new QGroupBox(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(group);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return group;
}

// The margins are zero so that a row lines up with the single widgets above and below it in a
// group; the stretch at the end keeps its contents to the left.
QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    layout->addStretch();
    return row;
}

}  // namespace

// The controls are created here without parents and get them as the groups below are put together.
// A control added to this list must also be placed in a layout, or nothing will own or show it.
frmParameters::frmParameters(QWidget* parent)
    : QDialog(parent),
      Check1_(Box("Check1", "План-меню и меню на день по приемам пищи")),
      Check2_(Box("Check2", "Использовать справочник \"Нормы питания\"")),
      Check3_(Box("Check3", "Вести складской учет")),
      Check4_(Box("Check4", "Отключение автоматического списания")),
      Check5_(Box("Check5", "Печатать суммарные объемы блюд")),
      Check6_(Box("Check6", "Использовать справочник \"Сезонные проценты потерь\"")),
      Check7_(Box("Check7",
                  "Использовать автоматический расчет химического состава и "
                  "стоимости блюда")),
      Check8_(Box("Check8", "Использовать НДС")),
      Check9_(Box("Check9", "Выводить выходы блюд")),
      Check10_(Box("Check10",
                   "Выводить доп. реквизиты (организация, директор, ст. медсестра) "
                   "при печати ТК")),
      Check13_(Box("Check13", "Запретить изменения в план-меню")),
      Check14_(Box("Check14", "Печатать каждую ТК на отдельной странице")),
      Check15_(Box("Check15",
                   "Выводить визы утверждения/согласования при печати плана-меню по "
                   "СанПиН")),
      ChOdin_(Box("ChOdin", "Выводить в печатной форме МТ количество продукта на 1 порцию")),
      Option1_(Named(new QRadioButton(QStringLiteral("5-дневная")), "Option1")),
      Option2_(Named(new QRadioButton(QStringLiteral("6-дневная")), "Option2")),
      Option3_(Named(new QRadioButton(QStringLiteral("7-дневная")), "Option3")),
      Option5_(Named(new QRadioButton, "Option5")),
      Option6_(Named(new QRadioButton, "Option6")),
      Combo1_(Named(new QComboBox, "Combo1")),
      UpDn1_(Named(new QSpinBox, "UpDn1")),
      Text1_(Named(new QLineEdit, "Text1")),
      Text2_(Named(new QLineEdit, "Text2")),
      Text3_(Named(new QLineEdit, "Text3")),
      Text4_(Named(new QLineEdit, "Text4")),
      Text5_(Named(new QLineEdit, "Text5")) {
    setObjectName(QStringLiteral("frmParameters"));
    setWindowTitle(QStringLiteral("Параметры"));
    // The range must be set before Form_Load, since a spin box clamps what it is given: a stored 0
    // would show as 1 and a stored 7 as 5, and OK would then save the clamped number.
    UpDn1_->setRange(1, 5);
    Text5_->setEchoMode(QLineEdit::Password);
    // The week and the edition each have a button group, so choosing in one set does not clear the
    // choice in the other.
    auto* week = new QButtonGroup(this);
    for (QRadioButton* option : {Option1_, Option2_, Option3_}) {
        week->addButton(option);
    }
    auto* edition = new QButtonGroup(this);
    edition->addButton(Option6_);
    edition->addButton(Option5_);

    auto* left = new QVBoxLayout;
    left->addWidget(Group("Меню и нормы:", {Check5_, Check1_, Check2_}));
    left->addWidget(Group("Рабочая неделя:", {Row({Option1_, Option2_, Option3_})}));
    left->addWidget(Group("Выберите шаблон меню-требования (МТ):", {Combo1_, ChOdin_}));
    left->addWidget(Group("Настройки складского учета:", {Check3_, Check4_}));
    left->addWidget(Group("Использовать сезонность:", {Check6_}));
    left->addWidget(Group("Выберите правовой акт:", {Row({Option6_, Option5_})}));
    left->addWidget(Group("Точность округления при расчетах:",
                          {Row({new QLabel(QStringLiteral("Округлять до:")), UpDn1_,
                                new QLabel(QStringLiteral("знаков"))})}));
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(
        Group("НДС:", {Check8_, Row({new QLabel(QStringLiteral("НДС, %")), Text1_}),
                       new QLabel(QStringLiteral("Ставка НДС начисляется на стоимость товара"))}));
    right->addWidget(Group("План-меню и технологические карты:",
                           {Check9_, Check10_, Check13_, Check7_, Check14_, Check15_}));
    auto* service = new QWidget;
    auto* form = new QFormLayout(service);
    form->addRow(QStringLiteral("Сервер"), Text2_);
    form->addRow(QStringLiteral("Таймаут"), Text3_);
    form->addRow(
        new QLabel(QStringLiteral("Авторизация для сервиса автообновления (Логин  Пароль "
                                  "заполняются обязательно):")));
    form->addRow(QStringLiteral("Логин"), Text4_);
    form->addRow(QStringLiteral("Пароль"), Text5_);
    right->addWidget(Group("Автоматическое обновление:", {service}));
    right->addStretch();

    const DialogButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("OKButton"), QStringLiteral("CancelButton"));
    QPushButton* help =
        buttons.box->addButton(QStringLiteral("Помощь"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Комманда2"));
    // OK leads to OKButton_Click and not straight to accept(), so that a failed save can keep the
    // window open.
    ConnectGuarded(buttons.ok, &QPushButton::clicked, this, &frmParameters::OKButton_Click);
    ConnectGuarded(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ConnectGuarded(help, &QPushButton::clicked, this, [] {
        if (IsMainWindowLoaded()) {
            MainWindow().mnuHelpManual_Click();
        }
    });

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addWidget(buttons.box);

    // These connections are made before Form_Load, so the handlers also run when loading changes a
    // box. toggled is sent only on a real change, which is why Form_Load calls two of the handlers
    // itself.
    ConnectGuarded(Check3_, &QCheckBox::toggled, this, &frmParameters::Check3_Click);
    ConnectGuarded(Check8_, &QCheckBox::toggled, this, &frmParameters::Check8_Click);
    // toggled is sent for switching off as well as on; only switching on has to show the dish
    // volumes box.
    ConnectGuarded(Option5_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Option5_Click();
        }
    });
    Form_Load();
}

void frmParameters::Form_Load() {
    const ProgramSettings values = LoadProgramSettings();
    Option6_->setText(QStringLiteral("СанПиН 2.3/2.4.3590-20"));
    Option5_->setText(QStringLiteral("СанПиН 2.3/2.4.3590-20 (ред. 23г)"));
    // The first edition is the default, and edition 4 replaces it below. Checking Option5_ there
    // runs Option5_Click, which shows Check5_ whatever storedEdition said.
    Option6_->setChecked(true);
    Check5_->setVisible(values.storedEdition >= 1 && values.storedEdition <= 4);
    Check5_->setChecked(values.dishVolumes);
    if (values.edition == 4) {
        Option5_->setChecked(true);
    }
    Check14_->setChecked(values.cardPerPage);
    Check13_->setChecked(values.planMenuLocked);
    Check7_->setChecked(values.autoComposition);
    Check15_->setChecked(values.approvalVisas);
    (values.workWeek == 1   ? Option2_
     : values.workWeek == 2 ? Option3_
                            : Option1_)
        ->setChecked(true);
    Check8_->setChecked(values.vat);
    // A new box is unchecked, so loading false sends no signal; without this call the percent
    // field would stay enabled although VAT is off.
    Check8_Click();
    // The stored percent is set after Check8_Click, which puts 20 into an empty field. In this
    // order the stored text wins; the other way round, an empty stored value would appear as 20.
    Text1_->setText(values.vatPercent);
    Check9_->setChecked(values.dishOutputs);
    Check10_->setChecked(values.cardRequisites);
    Check1_->setChecked(values.eatings);
    Check2_->setChecked(values.norms);
    UpDn1_->setValue(values.roundingDigits);
    FillList(Combo1_, 101);
    // The list has to be filled before the search. For a value that isn't in it findData gives -1,
    // which leaves the combo box with no selection, and OK stores -1 again.
    Combo1_->setCurrentIndex(Combo1_->findData(values.schab));
    Check6_->setChecked(values.seasonality);
    Check3_->setChecked(values.storeAccounting);
    // Called directly for the same reason as Check8_Click: with stock accounting stored as off, no
    // signal comes and Check4_ would stay enabled. The next line then puts the stored value over
    // the tick set here.
    Check3_Click();
    Check4_->setChecked(values.noAutoWriteOff);
    Text2_->setText(values.updateService);
    Text3_->setText(values.timeout);
    Text4_->setText(values.login);
    Text5_->setText(values.password);
    ChOdin_->setChecked(values.portionQuantity);
}

// Without stock accounting there is no automatic write-off, so Check4_ is ticked and locked.
// Turning accounting on again unlocks the box but leaves the tick, and OK reads it even while it
// is disabled.
void frmParameters::Check3_Click() {
    Check4_->setEnabled(Check3_->isChecked());
    if (!Check3_->isChecked()) {
        Check4_->setChecked(true);
    }
}

// 20 is filled in only when the field is empty, so a percent already entered, say 10, survives
// switching VAT off and on. Switching off disables the field but keeps its text, which OK still
// saves.
void frmParameters::Check8_Click() {
    Text1_->setEnabled(Check8_->isChecked());
    if (Check8_->isChecked() && Text1_->text().isEmpty()) {
        Text1_->setText(QStringLiteral("20"));
    }
}

// The tick is taken from the stored settings, so one changed in this window but not yet saved is
// replaced when this edition is chosen.
void frmParameters::Option5_Click() {
    Check5_->setVisible(true);
    Check5_->setChecked(LoadProgramSettings().dishVolumes);
}

void frmParameters::OKButton_Click() {
    // The web-service login and password may stay empty: the commands that use them ask.
    ProgramSettings values;
    values.norms = Check2_->isChecked();
    values.eatings = Check1_->isChecked();
    // The week is stored as 0, 1 or 2 for five, six or seven days. Form_Load reads it back the
    // same way and shows five days for a number other than 1 or 2.
    values.workWeek = Option1_->isChecked() ? 0 : Option2_->isChecked() ? 1 : 2;
    values.schab = Combo1_->currentIndex() >= 0 ? Combo1_->currentData().toInt() : -1;
    values.storeAccounting = Check3_->isChecked();
    values.noAutoWriteOff = Check4_->isChecked();
    values.seasonality = Check6_->isChecked();
    // Only 3 and 4 are written, while Form_Load tests just for 4, so 3 comes back as Option6_.
    values.edition = Option5_->isChecked() ? 4 : 3;
    values.vat = Check8_->isChecked();
    values.vatPercent = Text1_->text();
    values.dishOutputs = Check9_->isChecked();
    values.cardRequisites = Check10_->isChecked();
    values.cardPerPage = Check14_->isChecked();
    values.timeout = Text3_->text();
    // The box is read even when it is hidden, so its loaded value is written back unchanged.
    values.dishVolumes = Check5_->isChecked();
    values.portionQuantity = ChOdin_->isChecked();
    values.planMenuLocked = Check13_->isChecked();
    values.autoComposition = Check7_->isChecked();
    values.approvalVisas = Check15_->isChecked();
    values.roundingDigits = UpDn1_->value();
    values.updateService = Text2_->text();
    values.login = Text4_->text();
    values.password = Text5_->text();

    const SettingsChanges changes = SaveProgramSettings(values);
    if (!changes.saved) {
        // Nothing acts on values that were not stored; the window stays open to try again.
        ui::MsgBox(changes.failure, ui::Icon::Critical);
        return;
    }
    // The settings were saved, only the password stayed the old one, so this is a warning and the
    // steps below still run.
    if (changes.passwordKept) {
        ui::MsgBox(QStringLiteral("Пароль не удалось сохранить. Сохранен прежний пароль."),
                   ui::Icon::Warning);
    }
    if (DatabaseOpened && IsMainWindowLoaded()) {
        for (const char* name : {"mnuNorms", "mnuVedKon", "mnuVedKon1", "mnuSostav", "mnuSostav1",
                                 "mnuPM", "keyPl", "keyVedKontr", "keyVed"}) {
            // An item the main window does not have is skipped. The items follow the norms setting
            // on each OK, whether or not it was changed.
            if (QAction* item = MainWindow().Item(QLatin1String(name))) {
                item->setEnabled(values.norms);
            }
        }
    }
    // The dialog is closed before the windows behind it are updated. accept() only hides it and
    // ends exec(), so `changes` can still be used below.
    accept();
    if (DatabaseOpened) {
        if (changes.store && IsMainWindowLoaded()) {
            MainWindow().ВключениеВыключениеСклада(StoreAccountingOn());
        }
        // Open dish forms are refreshed only when the seasonality setting changed. This needs an
        // open database but, unlike the stock switch, no main window.
        if (changes.seasonality) {
            RefreshDishForms();
        }
    }
}

// A new window is made for each call, so it starts from the stored settings and not from what an
// earlier cancelled one held. exec() returns once the dialog is closed and the updates in
// OKButton_Click are done.
void ShowProgramSettings(QWidget* owner) {
    LogAction(QStringLiteral("Открытие параметров программы"));
    frmParameters window(owner);
    window.exec();
}
