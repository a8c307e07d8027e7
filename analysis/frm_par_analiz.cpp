#include "analysis/frm_par_analiz.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/app_database.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/save_error_message.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"

FrmParAnaliz::FrmParAnaliz(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Параметры"));
    allDays_ = new QCheckBox(QStringLiteral("Расчет по всем дням план-меню"), this);
    heading_ = new QLabel(QStringLiteral("Выберите день и количество дней, с которого начать расчет:"),
                          this);
    dayLabel_ = new QLabel(QStringLiteral("День:"), this);
    day_ = new QComboBox(this);
    day_->setEditable(true);
    day_->setInsertPolicy(QComboBox::NoInsert);
    countLabel_ = new QLabel(QStringLiteral("Количество:"), this);
    count_ = new QLineEdit(QStringLiteral("3"), this);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);

    auto* grid = new QGridLayout;
    grid->addWidget(dayLabel_, 0, 0);
    grid->addWidget(day_, 0, 1, 1, 3);
    grid->addWidget(countLabel_, 1, 0);
    grid->addWidget(count_, 1, 1);
    grid->addWidget(up_, 1, 2);
    grid->addWidget(down_, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(allDays_);
    layout->addWidget(heading_);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, &FrmParAnaliz::accept);
    ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, &FrmParAnaliz::reject);
    ConnectGuarded(allDays_, &QCheckBox::toggled, this, [this] { AllDaysClicked(); });
    ConnectGuarded(day_, &QComboBox::currentIndexChanged, this, [this] { DayChosen(); });
    ConnectGuarded(up_, &QToolButton::clicked, this,
                   [this] { count_->setText(StepCountUp(count_->text(), maxDays_)); });
    ConnectGuarded(down_, &QToolButton::clicked, this,
                   [this] { count_->setText(StepCountDown(count_->text())); });

    std::optional<AnalysisParameters> stored;
    SkipAndLogErrors([&] {
        stored = ReadAnalysisParameters(AppDatabase(), CurrentMenuTypeId);
        if (stored) {
            days_ = AnalysisStartDays(AppDatabase(), CurrentMenuTypeId);
        }
    });
    if (!stored) {
        ui::MsgBox(QStringLiteral("Что-то пошло не так, обратитесь в службу технической "
                                  "поддержки. "),
                   ui::Icon::Warning);
        return;
    }
    loaded_ = true;
    allDays_->setChecked(stored->allDays);
    AllDaysClicked();
    for (const DayItem& item : days_) {
        day_->addItem(item.text, item.id);
    }
    int first = stored->firstDayId > 0 ? day_->findData(stored->firstDayId) : 0;
    if (first < 0) {
        first = 0;
    }
    day_->setCurrentIndex(days_.empty() ? -1 : first);
    DayChosen();
    const int dayCount = static_cast<int>(days_.size());
    count_->setText(stored->dayCount > dayCount || stored->dayCount <= 0
                        ? QStringLiteral("1")
                        : QString::number(stored->dayCount));
}

void FrmParAnaliz::AllDaysClicked() {
    const bool run = !allDays_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{count_, up_, down_, day_, countLabel_,
                                                            heading_, dayLabel_}) {
        control->setEnabled(run);
    }
}

void FrmParAnaliz::DayChosen() {
    maxDays_ = MaxDaysFrom(static_cast<int>(days_.size()), day_->currentIndex());
    if (DayCountFromText(count_->text()) > maxDays_) {
        count_->setText(QStringLiteral("1"));
    }
}

void FrmParAnaliz::accept() {
    const std::optional<std::int32_t> firstDay =
        day_->currentIndex() < 0 ? std::nullopt
                                 : std::optional<std::int32_t>(day_->currentData().toInt());
    try {
        SaveAnalysisParameters(AppDatabase(), CurrentMenuTypeId, allDays_->isChecked(), firstDay,
                               count_->text());
    } catch (const jet::Error& error) {
        // One statement: nothing of the choice was kept. The dialog stays open with it, to try
        // again or cancel.
        ui::MsgBox(QStringLiteral("Параметры анализа не сохранены. ") +
                       SaveErrorMessage(error, QStringLiteral("параметрах анализа")),
                   ui::Icon::Critical);
        return;
    }
    QDialog::accept();
}

bool RunAnalysisParameters(QWidget* parent) {
    FrmParAnaliz dialog(parent);
    return dialog.loaded() && dialog.exec() == QDialog::Accepted;
}
