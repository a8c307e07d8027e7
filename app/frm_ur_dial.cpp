#include "app/frm_ur_dial.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frm_main.h"
#include "common/guarded_connect.h"
#include "common/program_variables.h"
#include "platform/settings/settings.h"

namespace {

constexpr int kColumnRows = 15;

QVariant ElementOf(const QVariant& list, qsizetype index) {
    const QVariantList items = list.toList();
    return index >= 0 && index < items.size() ? items[index] : QVariant();
}

}  // namespace

frmUrDial::frmUrDial(QWidget* parent)
    : QDialog(parent), Frame1_(new QGroupBox(QStringLiteral("Выберите графы для печати"))) {
    setObjectName(QStringLiteral("frmUrDial"));
    setWindowTitle(QStringLiteral("Печатная форма"));
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    new QGridLayout(Frame1_);
    auto* back = new QPushButton(QStringLiteral("<"));
    auto* forward = new QPushButton(QStringLiteral(">"));
    back->setObjectName(QStringLiteral("Cmd1_0"));
    forward->setObjectName(QStringLiteral("Cmd1_1"));
    auto* paging = new QHBoxLayout;
    paging->addWidget(back);
    paging->addStretch();
    paging->addWidget(forward);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* help = new QPushButton(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("cmdApply"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1_);
    layout->addLayout(paging);
    layout->addLayout(buttons);
    ConnectGuarded(back, &QPushButton::clicked, this, [this] { Cmd1_Click(0); });
    ConnectGuarded(forward, &QPushButton::clicked, this, [this] { Cmd1_Click(1); });
    ConnectGuarded(ok, &QPushButton::clicked, this, &frmUrDial::OKButton_Click);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(this, &QDialog::rejected, this, [] { DialogConfirmed = 0; });
    ConnectGuarded(help, &QPushButton::clicked, this, [] {
        if (IsMainWindowLoaded()) {
            MainWindow().mnuHelpManual_Click();
        }
    });
}

void frmUrDial::univers(const QVariantList& sc, const QVariant& sC1, const QString& optt, int nper,
                        const QVariant& naim, int minus, bool rper) {
    captions_.clear();
    tags_.clear();
    const QVariantList replacement = rper ? ElementOf(sc, nper).toList() : QVariantList();
    const qsizetype n = sc.size() - 1 - 2 - minus;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == nper - 1) {
            if (rper) {
                for (qsizetype j = 0; j < replacement.size(); ++j) {
                    captions_.append(replacement[j]);
                    tags_.append(ElementOf(ElementOf(sC1, nper), j));
                }
            } else {
                captions_.append(naim);
                tags_.append(naim);
            }
        } else {
            captions_.append(ElementOf(sc, i + 1));
            tags_.append(ElementOf(sC1, i + 1));
        }
    }
    key_ = optt;
}

void frmUrDial::showEvent(QShowEvent* event) {
    if (!loaded_) {
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmUrDial::Form_Load() {
    loaded_ = true;
    DialogConfirmed = 0;
    const qsizetype count = captions_.size();
    QString stored =
        settings::ReadSettingText(settings::kUserSection, key_, QString(count, QLatin1Char('1')));
    if (stored.size() < count) {
        stored = QString(count, QLatin1Char('1'));
    }
    qDeleteAll(boxes_);
    boxes_.clear();
    for (qsizetype i = 0; i < count; ++i) {
        auto* box = new QCheckBox(captions_[i].toString(), Frame1_);
        box->setObjectName(QStringLiteral("Ch1_%1").arg(i));
        box->setChecked(stored[i] == QLatin1Char('1'));
        boxes_.append(box);
    }
    page_ = 0;
    ShowPage();
}

void frmUrDial::Cmd1_Click(int index) {
    if (index == 0) {
        page_ = std::max(page_ - 1, 0);
    } else {
        const int last = (int(boxes_.size()) - 1) / kColumnRows - 1;
        page_ = std::min(page_ + 1, last);
        if (page_ < 0) {
            page_ = 0;
            return;
        }
    }
    ShowPage();
}

// A page shows two columns of 15 boxes and moves by one column per step.
void frmUrDial::ShowPage() {
    auto* grid = static_cast<QGridLayout*>(Frame1_->layout());
    for (QCheckBox* box : boxes_) {
        grid->removeWidget(box);
        box->hide();
    }
    const int first = page_ * kColumnRows;
    for (int j = first; j < first + 2 * kColumnRows && j < boxes_.size(); ++j) {
        const int p = j - first;
        grid->addWidget(boxes_[j], p % kColumnRows, p / kColumnRows);
        boxes_[j]->show();
    }
}

void frmUrDial::OKButton_Click() {
    QString digits;
    for (const QCheckBox* box : boxes_) {
        digits.append(box->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    }
    settings::WriteSetting(settings::kUserSection, key_, digits);
    DialogConfirmed = -1;
    accept();
}
