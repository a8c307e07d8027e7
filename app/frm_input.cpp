#include "app/frm_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/frm_main.h"
#include "app/working_days.h"
#include "common/app_database.h"
#include "common/choice_lists.h"
#include "common/date_box.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/named_widget.h"
#include "common/program_switches.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"

namespace {

QDateEdit* DatePicker(const char* name, const char* field, const QDate& date) {
    return Named(new DateBox(QString::fromUtf8(field), date), name);
}

QGroupBox* NamedGroup(const char* name, const char* caption) {
    return Named(new QGroupBox(QString::fromUtf8(caption)), name);
}

QLabel* Label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// The id of the selected item; nullopt when nothing is selected.
std::optional<int> SelectedId(const QComboBox* box) {
    return box->currentIndex() >= 0 ? std::optional<int>(box->currentData().toInt()) : std::nullopt;
}

// Selects the first item whose id is the stored value; the first item when none is stored.
void SelectStored(QComboBox* box, const QString& stored) {
    box->setCurrentIndex(stored.isEmpty() ? (box->count() > 0 ? 0 : -1)
                                          : box->findData(int(stored.toDouble())));
}

void Order(QDate& start, QDate& end) {
    if (start > end) {
        std::swap(start, end);
    }
}

}  // namespace

frmInput::frmInput(QWidget* parent)
    : QDialog(parent),
      Frame1(NamedGroup("Frame1", "Выберите период:")),
      DT1(DatePicker("DT1", "Начало периода", QDate(2008, 4, 13))),
      DT2(DatePicker("DT2", "Конец периода", QDate(2008, 5, 25))),
      Check3(Named(new QCheckBox(QStringLiteral("C учетом цены")), "Check3")),
      Frm3(NamedGroup("Frm3", "Выберите год:")),
      Txt1(Named(new QLineEdit(QStringLiteral("2009")), "Txt1")),
      UpDown1(Named(new QSpinBox, "UpDown1")),
      Frame2(NamedGroup("Frame2", "Выберите плановый день:")),
      Cm1(Named(new QComboBox, "Cm1")),
      Frame3(NamedGroup("Frame3", "Выберите день:")),
      DTPicker2(DatePicker("DTPicker2", "День", QDate(2011, 1, 1))),
      Frame4(NamedGroup("Frame4", "Параметры печати:")),
      DTP3(DatePicker("DTP3", "Начало периода", QDate(2008, 4, 13))),
      DTP1(DatePicker("DTP1", "Конец периода", QDate(2008, 5, 25))),
      Cmb1(Named(new QComboBox, "Cmb1")),
      Combo3(Named(new QComboBox, "Combo3")),
      Label10(Named(Label("Склад:"), "Label10")),
      Label11(Named(Label("Включать в ведомость:"), "Label11")),
      Check1(Named(new QCheckBox(QStringLiteral("Сумму")), "Check1")),
      Check2(Named(new QCheckBox(QStringLiteral("Количество")), "Check2")),
      Frame6(NamedGroup("Frame6", "Параметры печати:")),
      DTPicker3(DatePicker("DTPicker3", "Дата", QDate::currentDate())),
      Combo4(Named(new QComboBox, "Combo4")),
      Combo5(Named(new QComboBox, "Combo5")),
      Label13(Named(Label("Склад:"), "Label13")),
      Frame5(NamedGroup("Frame5", "Параметры копирования:")),
      Combo1(Named(new QComboBox, "Combo1")),
      Combo2(Named(new QComboBox, "Combo2")),
      bPrint(Named(new QPushButton(QStringLiteral("Печать")), "bPrint")),
      bCancel(Named(new QPushButton(QStringLiteral("Отмена")), "bCancel")) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("Бракераж готовой продукции"));
    UpDown1->setRange(1900, 2999);
    UpDown1->setToolTip(QStringLiteral("Выберите год"));
    Txt1->setToolTip(QStringLiteral("год"));
    Check3->hide();
    Combo3->hide();
    Label10->hide();

    auto* period = new QGridLayout(Frame1);
    period->addWidget(Label("С:"), 0, 0);
    period->addWidget(DT1, 0, 1);
    period->addWidget(Label("По:"), 0, 2);
    period->addWidget(DT2, 0, 3);
    period->addWidget(Check3, 1, 0, 1, 4);
    auto* year = new QHBoxLayout(Frm3);
    year->addWidget(Txt1);
    year->addWidget(UpDown1);
    (new QVBoxLayout(Frame2))->addWidget(Cm1);
    (new QVBoxLayout(Frame3))->addWidget(DTPicker2);
    auto* statement = new QGridLayout(Frame4);
    statement->addWidget(Label("Период:"), 0, 0);
    statement->addWidget(Label("С:"), 1, 0);
    statement->addWidget(DTP3, 1, 1);
    statement->addWidget(Label("По:"), 1, 2);
    statement->addWidget(DTP1, 1, 3);
    statement->addWidget(Label("Склад:"), 2, 0);
    statement->addWidget(Cmb1, 2, 1, 1, 3);
    statement->addWidget(Label10, 3, 0);
    statement->addWidget(Combo3, 3, 1, 1, 3);
    statement->addWidget(Label11, 4, 0);
    statement->addWidget(Check1, 4, 1);
    statement->addWidget(Check2, 4, 2);
    auto* costing = new QGridLayout(Frame6);
    costing->addWidget(Label("Выберите дату:"), 0, 0);
    costing->addWidget(DTPicker3, 0, 1);
    costing->addWidget(Label("Цена:"), 1, 0);
    costing->addWidget(Combo4, 1, 1);
    costing->addWidget(Label13, 2, 0);
    costing->addWidget(Combo5, 2, 1);
    auto* copy = new QGridLayout(Frame5);
    copy->addWidget(Label("Выберите категорию блюда:"), 0, 0);
    copy->addWidget(Combo1, 0, 1);
    copy->addWidget(Label("Выберите блюдо:"), 1, 0);
    copy->addWidget(Combo2, 1, 1);

    auto* help = Named(new QPushButton(QStringLiteral("Помощь")), "Комманда2");
    bPrint->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* group : {Frame1, Frm3, Frame2, Frame3, Frame4, Frame6, Frame5}) {
        layout->addWidget(group);
    }
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QGroupBox* group : {Frm3, Frame2, Frame3, Frame4, Frame6, Frame5}) {
        group->hide();
    }

    ConnectGuarded(bPrint, &QPushButton::clicked, this, &frmInput::bPrint_Click);
    ConnectGuarded(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(help, &QPushButton::clicked, this, [] {
        if (IsMainWindowLoaded()) {
            MainWindow().mnuHelpManual_Click();
        }
    });
    ConnectGuarded(DT1, &QDateEdit::dateChanged, this, &frmInput::DT1_Change);
    ConnectGuarded(Combo4, &QComboBox::currentIndexChanged, this, &frmInput::Combo4_Click);
    ConnectGuarded(Cmb1, &QComboBox::currentIndexChanged, this, &frmInput::Cmb1_Click);
    ConnectGuarded(Combo1, &QComboBox::currentIndexChanged, this, &frmInput::Combo1_Change);
    ConnectGuarded(UpDown1, &QSpinBox::valueChanged, this,
                   [this](int value) { Txt1->setText(QString::number(value)); });
    Form_Load();
}

void frmInput::Form_Load() {
    const auto show = [](std::initializer_list<QGroupBox*> hidden,
                         std::initializer_list<QGroupBox*> shown) {
        for (QGroupBox* group : hidden) {
            group->hide();
        }
        for (QGroupBox* group : shown) {
            group->show();
        }
    };
    switch (RefKind) {
        case 1:
            show({Frm3, Frame1}, {Frame2});
            Frame2->setTitle(QStringLiteral("Выберите день из плана-меню:"));
            break;
        case 2:
            show({Frm3, Frame1}, {});
            Frame2->setTitle(QStringLiteral("Выберите невыполненный заказ:"));
            break;
        case 3: {
            setWindowTitle(QStringLiteral("Калькуляционная карточка"));
            show({Frm3, Frame1, Frame2, Frame3}, {Frame6});
            const QDate stored = QDate::fromString(
                settings::ReadSettingText(settings::kUserSection, QStringLiteral("dat")),
                QStringLiteral("dd.MM.yyyy"));
            DTPicker3->setDate(stored.isValid() ? stored : QDate::currentDate());
            FillList(Combo5, 26);
            Combo5->addItem(QStringLiteral("Все"), 0);
            SelectStored(Combo5, settings::ReadSettingText(settings::kUserSection,
                                                           QStringLiteral("calcStore")));
            FillList(Combo4, 254);
            SelectStored(Combo4, settings::ReadSettingText(settings::kUserSection,
                                                           QStringLiteral("calcPrice")));
            Combo4_Click();
            break;
        }
        case 4:
        case 6:
            show({Frm3, Frame1}, {});
            Frame2->setTitle(QStringLiteral("Выберите план-меню:"));
            break;
        case 5:
            show({Frm3}, {});
            break;
        case 7:
            show({Frm3, Frame1}, {});
            Frame2->setTitle(QStringLiteral("Выберите тип довольствующегося:"));
            break;
        case 10:
            setWindowTitle(QStringLiteral("Меню-требование"));
            show({Frm3, Frame1, Frame2}, {Frame3});
            break;
        case 12:
            show({Frm3, Frame1}, {});
            Frame2->setTitle(QStringLiteral("Выберите склад:"));
            break;
        case 13:
            show({Frame1}, {Frm3});
            UpDown1->setValue(QDate::currentDate().year());
            Txt1->setText(QString::number(QDate::currentDate().year()));
            break;
        case 14:
            show({Frm3, Frame1, Frame2, Frame3}, {Frame4});
            if (StatementDialogOpenCount != 1) {
                Check1->setChecked(lastStatementOptions.sum);
                Check2->setChecked(lastStatementOptions.quantity);
            }
            break;
        case 15:
            show({Frm3, Frame1, Frame2, Frame3}, {Frame4});
            Label11->hide();
            Check1->hide();
            Check2->hide();
            // The product list goes without a caption of its own: the store row above already
            // reads "Склад:".
            Combo3->show();
            break;
        case 16:
            show({Frm3, Frame1, Frame2, Frame4}, {Frame5});
            break;
        case 17:
            show({Frm3, Frame2, Frame4}, {Frame1});
            break;
        default:
            break;
    }
}

void frmInput::DT1_Change() {
    if (RefKind != 5 && RefKind != 11) {
        return;
    }
    DT2->setDate(TenthWorkingDay(DT1->date(), StoredWorkWeek()));
}

void frmInput::Combo4_Click() {
    if (RefKind != 3) {
        return;
    }
    const bool store = StoreAccountingOn();
    const bool lastDelivery = SelectedId(Combo4) == 0;
    Combo5->setEnabled(store && lastDelivery);
    Label13->setEnabled(store && lastDelivery);
}

void frmInput::Cmb1_Click() {
    if (RefKind != 15) {
        return;
    }
    Combo3->clear();
    const std::optional<int> storeId = SelectedId(Cmb1);
    if (!storeId) {
        return;
    }
    try {
        jet::Recordset rows = AppDatabase().OpenRecordset(
            QStringLiteral("select distinct pname,p.id from storage as s,products as p where "
                           "s.id_product=p.id and idss=") +
            QString::number(*storeId) + QStringLiteral(" order by pname;"));
        if (!rows.EOF_()) {
            Combo3->addItem(QStringLiteral("Все"), 0);
        }
        for (; !rows.EOF_(); rows.MoveNext()) {
            Combo3->addItem(rows.value(QStringLiteral("pname")).toString(),
                            int(rows.value(QStringLiteral("id")).toDouble()));
        }
    } catch (const std::exception&) {
        Combo3->clear();
    }
    Combo3->setCurrentIndex(Combo3->count() > 0 ? 0 : -1);
}

void frmInput::Combo1_Change() {
    if (const std::optional<int> category = SelectedId(Combo1)) {
        InputMealTypeId = *category;
    }
    ListQueryContext cards;
    cards.mealTypeId = InputMealTypeId;
    FillList(Combo2, 37, cards);
    if (Combo2->count() > 0) {
        Combo2->setCurrentIndex(0);
    }
}

bool frmInput::Warn(const QString& text, QWidget* focus) {
    ui::MsgBox(text, ui::Icon::Warning);
    focus->setFocus();
    return false;
}

void frmInput::bPrint_Click() {
    if (!RealDatesStand(this)) {
        return;
    }
    const int kind = RefKind;
    if (kind == 0 || kind == 3 || kind == 5 || kind == 17) {
        answers_.periodStart = DT1->date();
        answers_.periodEnd = DT2->date();
        Order(answers_.periodStart, answers_.periodEnd);
    }
    if (kind == 15) {
        answers_.periodStart = DTP3->date();
        answers_.periodEnd = DTP1->date();
        Order(answers_.periodStart, answers_.periodEnd);
        const std::optional<int> store = SelectedId(Cmb1);
        if (!store) {
            Warn(QStringLiteral("Не был выбран склад. Необходимо обязательно выбрать из списка."),
                 Cmb1);
            return;
        }
        InputChoiceId = *store;
        const std::optional<int> product = SelectedId(Combo3);
        if (!product) {
            Warn(QStringLiteral("Не был выбран продукт. Необходимо обязательно выбрать из списка."),
                 Combo3);
            return;
        }
        answers_.productId = *product;
    }
    if (kind == 14) {
        answers_.periodStart = DTP3->date();
        answers_.periodEnd = DTP1->date();
        Order(answers_.periodStart, answers_.periodEnd);
        if (const std::optional<int> store = SelectedId(Cmb1)) {
            InputChoiceId = *store;
        }
        const bool sum = Check1->isChecked();
        const bool quantity = Check2->isChecked();
        settings::WriteSetting(settings::kUserSection, QStringLiteral("ps"),
                               sum ? QStringLiteral("1") : QStringLiteral("0"));
        settings::WriteSetting(settings::kUserSection, QStringLiteral("pk"),
                               quantity ? QStringLiteral("1") : QStringLiteral("0"));
        if (!sum && !quantity) {
            Warn(QStringLiteral("Выберите по какому принципу формировать ведомость."), Check1);
            return;
        }
        answers_.statementSum = sum;
        answers_.statementQuantity = quantity;
        lastStatementOptions = {sum, quantity};
    }
    if (kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 12) {
        if (const std::optional<int> choice = SelectedId(Cm1)) {
            InputChoiceId = *choice;
        }
    }
    if (kind == 10) {
        answers_.periodStart = DTPicker2->date();
    }
    if (kind == 16) {
        if (const std::optional<int> category = SelectedId(Combo1)) {
            InputMealTypeId = *category;
        }
        if (const std::optional<int> card = SelectedId(Combo2)) {
            InputCardId = *card;
        }
    }
    if (kind == 3) {
        settings::WriteSetting(settings::kUserSection, QStringLiteral("dat"),
                               DTPicker3->date().toString(QStringLiteral("dd.MM.yyyy")));
        const std::optional<int> store = SelectedId(Combo5);
        if (!store) {
            Warn(QStringLiteral("Выберите склад, по которому выполнять расчет стоимости."), Combo5);
            return;
        }
        settings::WriteSetting(settings::kUserSection, QStringLiteral("calcStore"),
                               QString::number(*store));
        const std::optional<int> price = SelectedId(Combo4);
        if (!price) {
            Warn(QStringLiteral("Выберите по какой цене выполнять расчет стоимости."), Combo4);
            return;
        }
        settings::WriteSetting(settings::kUserSection, QStringLiteral("calcPrice"),
                               QString::number(*price));
    }
    DialogConfirmed = -1;
    accept();
}
