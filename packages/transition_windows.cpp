#include "packages/transition_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/action_log.h"
#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/program_variables.h"
#include "common/table_registry.h"

namespace {

constexpr int kRowsPerPage = 8;
constexpr int kShortStay = 0;    // "до 5 часов": the meal pair decides
constexpr int kLongDayStay = 2;  // "11-12 часов": the dense afternoon snack decides
constexpr int kDefaultMealPair = 1;

// The stay regime of the answers: a short stay by its meal pair, 11-12 hours by the dense
// afternoon snack, the others as they are.
int StayRegimeOf(int stay, int mealPair, bool denseSnack) {
    if (stay == kShortStay) {
        constexpr int kByPair[] = {6, 7, 8, 9, 8, 10};
        return mealPair >= 0 && mealPair < 6 ? kByPair[mealPair] : 6;
    }
    if (stay == kLongDayStay) {
        return denseSnack ? 5 : 4;
    }
    return stay;
}
const QString kSeparator = QStringLiteral("/*/");

}  // namespace

FrmPNewS::FrmPNewS(jet::Database& database, const QString& eaterTypes,
                   const QString& packageEaterTypes, QWidget* parent)
    : QDialog(parent), database_(database), mapping_(eaterTypes) {
    setWindowTitle(QStringLiteral("Параметры перехода"));
    DialogConfirmed = 0;
    auto* layout = new QVBoxLayout(this);

    auto* stayGroup = new QGroupBox(QStringLiteral("Время пребывания:"), this);
    stay_ = new QComboBox(stayGroup);
    stay_->setObjectName(QStringLiteral("Cm1"));
    (new QVBoxLayout(stayGroup))->addWidget(stay_);
    layout->addWidget(stayGroup);

    auto* mealGroup = new QGroupBox(QStringLiteral("Особенности режима питания: "), this);
    mealPair_ = new QComboBox(mealGroup);
    mealPair_->setObjectName(QStringLiteral("Cm2"));
    denseSnack_ = new QCheckBox(QStringLiteral("Уплотненный полдник"), mealGroup);
    denseSnack_->setObjectName(QStringLiteral("ChP"));
    auto* mealLayout = new QVBoxLayout(mealGroup);
    mealLayout->addWidget(mealPair_);
    mealLayout->addWidget(denseSnack_);
    layout->addWidget(mealGroup);

    ConnectGuarded(stay_, &QComboBox::currentIndexChanged, this, &FrmPNewS::Cm1_Click);
    for (const auto& [text, data] : {std::pair{"до 5 часов", 0}, std::pair{"8-10 часов", 1},
                                     std::pair{"11-12 часов", 2}, std::pair{"24 часа", 4}}) {
        stay_->addItem(QString::fromUtf8(text), data);
    }
    stay_->setCurrentIndex(0);
    Cm1_Click();
    for (const QString& pair : MealSets[3].split(u'*')) {
        mealPair_->addItem(pair, mealPair_->count());
    }
    mealPair_->setCurrentIndex(kDefaultMealPair);

    if (!eaterTypes.isEmpty()) {
        auto* mappingGroup = new QGroupBox(
            QStringLiteral("Установите соответствие с типом довольствующихся по новому СанПиН:"),
            this);
        auto* grid = new QGridLayout(mappingGroup);
        const QStringList packageNames = packageEaterTypes.split(kSeparator);
        for (const QString& entry : eaterTypes.split(kSeparator)) {
            if (entry.isEmpty()) {
                continue;
            }
            const qsizetype bar = entry.indexOf(QStringLiteral("||"));
            Row row;
            row.typeId = entry.left(bar);
            row.label = new QLabel(bar < 0 ? entry : entry.mid(bar + 2), mappingGroup);
            row.choice = new QComboBox(mappingGroup);
            row.choice->setObjectName(QStringLiteral("CmT"));
            int same = 0;
            for (int i = 0; i < packageNames.size(); ++i) {
                if (packageNames[i].isEmpty()) {
                    continue;
                }
                row.choice->addItem(packageNames[i], i);
                if (packageNames[i] == row.label->text()) {
                    same = i;
                }
            }
            const int preselected = row.choice->findData(same);
            row.choice->setCurrentIndex(preselected >= 0 ? preselected : 0);
            const int position = static_cast<int>(rows_.size()) % kRowsPerPage;
            grid->addWidget(row.label, position, 0);
            grid->addWidget(row.choice, position, 1);
            rows_.push_back(row);
        }
        layout->addWidget(mappingGroup);
        auto* paging = new QHBoxLayout;
        previous_ = new QPushButton(QStringLiteral("<"), this);
        next_ = new QPushButton(QStringLiteral(">"), this);
        previous_->setObjectName(QStringLiteral("Cmd2"));
        next_->setObjectName(QStringLiteral("Cmd2"));
        paging->addWidget(previous_);
        paging->addStretch();
        paging->addWidget(next_);
        layout->addLayout(paging);
        ConnectGuarded(previous_, &QPushButton::clicked, this, [this] { Cmd2_Click(0); });
        ConnectGuarded(next_, &QPushButton::clicked, this, [this] { Cmd2_Click(1); });
        const bool onePage = rows_.size() <= kRowsPerPage;
        previous_->setVisible(!onePage);
        next_->setVisible(!onePage);
        ShowPage();
    }

    const DialogButtons buttons = MakeOkCancelButtons(
        this, QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("ОК"));
    layout->addWidget(buttons.box);
    ConnectGuarded(buttons.ok, &QPushButton::clicked, this, &FrmPNewS::Command1_Click);
    ConnectGuarded(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FrmPNewS::Cm1_Click() {
    const int stay = stay_->currentData().toInt();
    denseSnack_->setEnabled(stay == kLongDayStay);
    mealPair_->setEnabled(stay == kShortStay);
}

void FrmPNewS::Cmd2_Click(int index) {
    const int lastPage = rows_.empty() ? 0 : (static_cast<int>(rows_.size()) - 1) / kRowsPerPage;
    page_ = index == 0 ? std::max(0, page_ - 1) : std::min(lastPage, page_ + 1);
    ShowPage();
}

void FrmPNewS::ShowPage() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = static_cast<int>(i) / kRowsPerPage == page_;
        rows_[i].label->setVisible(shown);
        rows_[i].choice->setVisible(shown);
    }
}

void FrmPNewS::Command1_Click() {
    const int stay = stay_->currentData().toInt();
    mealScheme_ = StayRegimeOf(stay, mealPair_->currentData().toInt(), denseSnack_->isChecked());
    database_.Execute(QStringLiteral("UPDATE INF SET tupe_dou = ?, type_dou_proc = ?"),
                      {stay_->currentText(), NormPercents[static_cast<std::size_t>(mealScheme_)]});
    QString mapping;
    for (const Row& row : rows_) {
        mapping += row.typeId + QStringLiteral("||") + row.choice->currentText() + kSeparator;
    }
    mapping_ = mapping;
    DialogConfirmed = -1;
    accept();
}

FrmLog::FrmLog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Протокол"));
    LogAction(QStringLiteral("Открыли протокол перехода"));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text2"));
    text_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    layout->addWidget(text_);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    help->setObjectName(QStringLiteral("Комманда2"));
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(help);
    layout->addLayout(foot);
    ConnectGuarded(help, &QPushButton::clicked, this, [] { OpenUserManual(); });
    resize(720, 520);
}

frmIdealMenu::frmIdealMenu(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Идеальное меню"));
    if (parent != nullptr) {
        setWindowIcon(parent->window()->windowIcon());
    }
    auto* layout = new QGridLayout(this);
    message_ = new QLabel(this);  // the caller sets the message
    message_->setWordWrap(true);
    layout->addWidget(message_, 0, 0, 2, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(ok, 0, 1);
    layout->addWidget(cancel, 1, 1);
    layout->addWidget(new QGroupBox(QStringLiteral("У вас нет идельного меню:"), this), 2, 0, 1, 2);
}
