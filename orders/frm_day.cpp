#include "orders/frm_day.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"

FrmDay::FrmDay(const OrderDayChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmDay"));
    setWindowTitle(choice.caption);

    Frame1 = new QGroupBox(QStringLiteral("Выберите день из плана - меню:"));
    Label1 = new QLabel(QStringLiteral("День:"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const PlanDay& day : choice.days) {
        Combo1->addItem(day.name, day.id);
    }
    const int recommended = Combo1->findData(choice.preselectedDayId);
    Combo1->setCurrentIndex(choice.preselectedDayId != 0 ? recommended
                                                         : (Combo1->count() > 0 ? 0 : -1));
    Prim = new QLabel(choice.note);
    Prim->setObjectName(QStringLiteral("Prim"));
    Prim->setWordWrap(true);
    Prim->setVisible(!choice.note.isEmpty());

    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(Label1);
    dayRow->addWidget(Combo1, 1);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(dayRow);
    frameLayout->addWidget(Prim);

    const DialogButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("Ok"), QStringLiteral("Cancel"));
    Ok = buttons.ok;
    Cancel = buttons.cancel;
    ConnectGuarded(Ok, &QPushButton::clicked, this, &FrmDay::Ok_Click);
    ConnectGuarded(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(buttons.box);
}

void FrmDay::Ok_Click() {
    if (Combo1->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Необходимо обязательно выбрать день из плна-меню."),
                   ui::Icon::Warning);
        return;
    }
    chosen_ = Combo1->currentData().toInt();
    accept();
}

std::optional<std::int32_t> FrmDay::Choose(const OrderDayChoice& choice, QWidget* parent) {
    FrmDay dialog(choice, parent);
    dialog.exec();
    return dialog.chosenDay();
}
