/*
 * Lets the user choose the export period and the kinds of documents, starting from the stored
 * parameters. The constructor builds the widgets and fills them; Ok_Click checks the dates,
 * gathers the widgets' state into a fresh ExportParameters and stores it. The form offers no
 * accessor for the choice, so the settings are where the result is found afterwards.
 */
#include "services/frm_1c.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/action_log.h"
#include "common/date_box.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/program_variables.h"
#include "services/export_1c_settings.h"

namespace {

QLabel* BoldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// `name` is the object name; `field` is the wording passed to DateBox for this date.
QDateEdit* DatePicker(const QString& name, const QString& field, const QDate& date) {
    auto* picker = new DateBox(field, date);
    picker->setObjectName(name);
    return picker;
}

}  // namespace

Frm1c::Frm1c(bool storeAccounting, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frm1c"));
    setWindowTitle(QStringLiteral("Параметры экспорта в 1С"));
    const services::ExportParameters stored =
        services::StoredExportParameters(QDate::currentDate());

    DTPicker1 =
        DatePicker(QStringLiteral("DTPicker1"), QStringLiteral("Начало периода"), stored.from);
    DTPicker2 = DatePicker(QStringLiteral("DTPicker2"), QStringLiteral("Конец периода"), stored.to);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("С:")));
    period->addWidget(DTPicker1);
    period->addSpacing(12);
    period->addWidget(new QLabel(QStringLiteral("По:")));
    period->addWidget(DTPicker2);
    period->addStretch();

    // In the order of ExportKind: the index of a caption is also the index of its box and of its
    // flag in `kinds`.
    const char* const captions[] = {"Приход", "Расход",          "Списание",
                                    "Заказ",  "Меню-требование", "Остатки на начало периода"};
    auto* kinds = new QGridLayout;
    for (int i = 0; i < services::kExportKindCount; ++i) {
        Ch1[i] = new QCheckBox(QString::fromUtf8(captions[i]));
        Ch1[i]->setObjectName(QStringLiteral("Ch1_%1").arg(i));
        Ch1[i]->setChecked(stored.kinds[size_t(i)]);
        // Without store accounting there are only menu-requirements.
        if (!storeAccounting && i != services::kExportMenuRequirements) {
            // Overrides the stored choice. Ok_Click reads disabled boxes too, so OK then stores
            // these kinds as "0".
            Ch1[i]->setChecked(false);
            Ch1[i]->setEnabled(false);
        }
        // Fills two rows column by column: index 4 goes to row 0, column 2, and index 5 to row 1,
        // column 2.
        kinds->addWidget(Ch1[i], i % 2, i / 2);
    }

    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(frame);
    inside->addWidget(BoldLabel(QStringLiteral("Выберите период:")));
    inside->addLayout(period);
    inside->addWidget(BoldLabel(QStringLiteral("Выберите виды документов:")));
    inside->addLayout(kinds);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("Комманда2"));
    for (QPushButton* button : {ok, cancel, help}) {
        // Auto-default buttons would let Enter typed in a date box press one of them.
        button->setAutoDefault(false);
    }
    ConnectGuarded(ok, &QPushButton::clicked, this, &Frm1c::Ok_Click);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(help, &QPushButton::clicked, this, [] { OpenUserManual(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void Frm1c::Ok_Click() {
    // When the dates do not stand, the dialog stays open with nothing stored and DialogConfirmed
    // untouched.
    if (!RealDatesStand(this)) {
        return;
    }
    DialogConfirmed = -1;
    services::ExportParameters parameters;
    parameters.from = DTPicker1->date();
    parameters.to = DTPicker2->date();
    for (int i = 0; i < services::kExportKindCount; ++i) {
        parameters.kinds[size_t(i)] = Ch1[i]->isChecked();
    }
    // Stored before accept(), so the settings already hold the new choice when the dialog closes
    // with success.
    services::StoreExportParameters(parameters);
    LogAction(QStringLiteral("Экспорт в 1С"));
    accept();
}
