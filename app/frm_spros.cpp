#include "app/frm_spros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/table_registry.h"
#include "db/questionnaire_answers.h"
#include "packages/shipped_fill.h"

namespace {

QComboBox* MakeList(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    return combo;
}

void Fill(QComboBox* combo, const std::vector<ChoiceListItem>& items) {
    combo->clear();
    for (const ChoiceListItem& item : items) {
        combo->addItem(item.text, item.id);
    }
}

QGroupBox* Framed(const QString& caption, QWidget* parent, std::initializer_list<QWidget*> inside) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    for (QWidget* widget : inside) {
        layout->addWidget(widget);
    }
    return frame;
}

}  // namespace

frmSpros::frmSpros(QWidget* parent)
    : QDialog(parent),
      edition_(MakeList(this, "CmPrAct")),
      week_(MakeList(this, "CmNed")),
      stay_(MakeList(this, "Cm1")),
      mealPair_(MakeList(this, "Cm2")),
      denseSnack_(new QCheckBox(QStringLiteral("Уплотненный полдник"), this)),
      fillPlanMenu_(new QCheckBox(QStringLiteral("Заполнить план-меню"), this)) {
    setWindowTitle(QStringLiteral("Параметры:"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    denseSnack_->setObjectName(QStringLiteral("ChP"));
    fillPlanMenu_->setObjectName(QStringLiteral("Check1"));

    auto* heading = new QLabel(QStringLiteral("Укажите параметры работы:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Framed(QStringLiteral("Правовой акт:"), this, {edition_}));
    layout->addWidget(Framed(QStringLiteral("Рабочая неделя:"), this, {week_}));
    layout->addWidget(Framed(QStringLiteral("Время пребывания:"), this, {stay_}));
    layout->addWidget(
        Framed(QStringLiteral("Особенности режима питания: "), this, {mealPair_, denseSnack_}));
    layout->addWidget(fillPlanMenu_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Both buttons take the answers as they stand.
    ConnectGuarded(ok, &QPushButton::clicked, this, &QDialog::accept);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &QDialog::reject);

    Fill(week_, WorkWeekChoices());
    week_->setCurrentIndex(0);
    ConnectGuarded(stay_, &QComboBox::currentIndexChanged, this, &frmSpros::Cm1_Click);
    ConnectGuarded(edition_, &QComboBox::currentIndexChanged, this, &frmSpros::CmPrAct_Click);
    Fill(edition_, NormsEditionChoices());
    edition_->setCurrentIndex(0);
    for (const QString& pair : MealSets[3].split(u'*')) {
        mealPair_->addItem(pair, mealPair_->count());
    }
    mealPair_->setCurrentIndex(kDefaultMealPair);

    // Ticked only when the main collection brings ready plan menus.
    fillPlanMenu_->setChecked(ShippedCollectionHasPlans());
    fillPlanMenu_->setEnabled(false);
    ok->setFocus();
}

void frmSpros::CmPrAct_Click() {
    const int stay = stay_->currentIndex() >= 0 ? stay_->currentData().toInt() : 0;
    {
        const QSignalBlocker refilling(stay_);
        Fill(stay_, StayChoices());
    }
    const int found = stay_->findData(stay);
    stay_->setCurrentIndex(-1);
    stay_->setCurrentIndex(found >= 0 ? found : 0);
}

void frmSpros::Cm1_Click() {
    const int stay = stay_->currentData().toInt();
    mealPair_->setEnabled(stay == kShortStay);
    denseSnack_->setEnabled(stay == kLongDayStay);
}

void frmSpros::TakeAnswers() {
    answers_ = NewDatabaseAnswers{
        .normsEdition = edition_->currentData().toInt(),
        .mealScheme = MealSchemeForStay(stay_->currentData().toInt(),
                                        mealPair_->currentData().toInt(), denseSnack_->isChecked()),
        .fillPlanMenu = fillPlanMenu_->isChecked(),
    };
}

void frmSpros::done(int result) {
    TakeAnswers();
    if (!summaryShown_) {
        summaryShown_ = true;
        ui::MsgBox(QuestionnaireSummary(edition_->currentText(), week_->currentText(),
                                        stay_->currentText(), answers_.fillPlanMenu),
                   ui::Icon::Information);
    }
    QDialog::done(result);
}
