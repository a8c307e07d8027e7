#include "app/report_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

#include "app/frm_input.h"
#include "common/program_switches.h"
#include "common/shared_state.h"
#include "platform/settings/settings.h"
#include "printforms/report_commands.h"
#include "printforms/report_questions.h"
#include "requirement_printouts/requirement_sheets.h"

namespace {

// Runs the dialog laid out for `kind`, after `prepare`; its answers on OK, else nothing.
template <typename Prepare>
std::optional<frmInput::Answers> Ask(int kind, Prepare prepare) {
    RefKind = kind;
    frmInput dialog(QApplication::activeWindow());
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    dialog.DT1->setDate(monthStart);
    dialog.DT2->setDate(today);
    dialog.DTP3->setDate(monthStart);
    dialog.DTP1->setDate(today);
    dialog.DTPicker2->setDate(today);
    if (!ReportDialogs().caption.isEmpty()) {
        dialog.setWindowTitle(ReportDialogs().caption);
    }
    prepare(dialog);
    InputChoiceId = -1;
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answers();
}

void ChoiceMode(frmInput& dialog, const QString& caption, const QString& frameCaption) {
    dialog.setWindowTitle(caption);
    dialog.Frame2->setTitle(frameCaption);
    dialog.Frame2->setVisible(true);
    dialog.Frame1->setVisible(false);
    dialog.bPrint->setText(QStringLiteral("OK"));
}

}  // namespace

std::optional<std::int32_t> AskReportStore() {
    const bool ok =
        Ask(12, [](frmInput& dialog) {
            FillList(dialog.Cm1, 26);
            dialog.Cm1->setCurrentIndex(dialog.Cm1->count() > 0 ? 0 : -1);
            ChoiceMode(dialog, QStringLiteral("Выбор склада"), QStringLiteral("Выберите склад:"));
        }).has_value();
    if (!ok || InputChoiceId < 0) {
        return std::nullopt;
    }
    return InputChoiceId;
}

CostingCardAnswer StoredCostingCardAnswer() {
    const auto stored = [](const char* name) {
        return settings::ReadSettingText(settings::kUserSection, QLatin1String(name));
    };
    CostingCardAnswer answer;
    answer.date = QDate::fromString(stored("dat"), QStringLiteral("dd.MM.yyyy"));
    answer.storeId = stored("calcStore").toInt();
    answer.lotPrices = StoreAccountingOn() && stored("calcPrice").toInt() == 0;
    return answer;
}

void InstallReportDialogs() {
    ReportQuestions& questions = ReportDialogs();
    questions.askStatement = []() -> std::optional<StatementAnswer> {
        const std::optional<frmInput::Answers> answers = Ask(14, [](frmInput& dialog) {
            dialog.Cmb1->addItem(QStringLiteral("Все склады"), 0);
            FillList(dialog.Cmb1, 26, true);
            dialog.Cmb1->setCurrentIndex(0);
        });
        if (!answers) {
            return std::nullopt;
        }
        return StatementAnswer{answers->periodStart, answers->periodEnd,
                               InputChoiceId < 0 ? 0 : InputChoiceId, answers->statementSum,
                               answers->statementQuantity};
    };
    questions.askPeriod = []() -> std::optional<PeriodAnswer> {
        const std::optional<frmInput::Answers> answers = Ask(17, [](frmInput&) {});
        if (!answers) {
            return std::nullopt;
        }
        return PeriodAnswer{answers->periodStart, answers->periodEnd};
    };
    questions.askStoreProduct = []() -> std::optional<StoreProductAnswer> {
        const std::optional<frmInput::Answers> answers = Ask(15, [](frmInput& dialog) {
            FillList(dialog.Cmb1, 26);
            dialog.Cmb1->setCurrentIndex(dialog.Cmb1->count() > 0 ? 0 : -1);
        });
        if (!answers) {
            return std::nullopt;
        }
        return StoreProductAnswer{answers->periodStart, answers->periodEnd, InputChoiceId,
                                  answers->productId};
    };
    questions.askStoreDate = []() -> std::optional<StoreDateAnswer> {
        const std::optional<std::int32_t> storeId = AskReportStore();
        if (!storeId) {
            return std::nullopt;
        }
        const std::optional<frmInput::Answers> answers = Ask(10, [](frmInput&) {});
        if (!answers) {
            return std::nullopt;
        }
        return StoreDateAnswer{*storeId, answers->periodStart};
    };
    questions.askCostingCard = []() -> std::optional<CostingCardAnswer> {
        if (!Ask(3, [](frmInput&) {})) {
            return std::nullopt;
        }
        return StoredCostingCardAnswer();
    };
    questions.askChoice =
        [](const QString& caption,
           const std::vector<ChoiceListItem>& items) -> std::optional<std::int32_t> {
        const bool ok = Ask(1, [&](frmInput& dialog) {
                            for (const ChoiceListItem& item : items) {
                                dialog.Cm1->addItem(item.text, item.id);
                            }
                            dialog.Cm1->setCurrentIndex(items.empty() ? -1 : 0);
                            ChoiceMode(dialog, caption, caption + QLatin1Char(':'));
                        }).has_value();
        if (!ok || InputChoiceId < 0) {
            return std::nullopt;
        }
        return InputChoiceId;
    };
    RegisterReportCommands();
    InstallRequirementSheets(RequirementPrintSlots());
}
