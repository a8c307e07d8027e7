#include "requirement/frm_form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <numeric>

#include "common/app_database.h"
#include "common/command_barrier.h"
#include "common/help_openers.h"
#include "common/message_box.h"
#include "common/save_changes_question.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "requirement/replace_apply.h"
#include "requirement/replace_partial.h"

// The quantity boxes, the partial replacement and the closing buttons of the dialog.

namespace {

const QString kOnlyDigits = QStringLiteral("Здесь можно вводить только цифры!");

}  // namespace

void Form1::SetPartialControls(bool enabled) {
    for (QWidget* widget : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Label19),
                            static_cast<QWidget*>(Label27), static_cast<QWidget*>(Label28),
                            static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label29),
                            static_cast<QWidget*>(Label31), static_cast<QWidget*>(Label21),
                            static_cast<QWidget*>(Text6), static_cast<QWidget*>(Label30)}) {
        widget->setEnabled(enabled);
    }
    Label21->setText(QStringLiteral("0"));
    Label30->setText(QStringLiteral("0"));
    if (enabled) {
        const std::optional<double> need = lineNeed(false);
        Text2->setText(need ? QuantityText(*need) : QString());
        Text6->setText(need ? QuantityText(lineNeed(true).value_or(0)) : QString());
        Text3->setText(Label21->text());
        Text1->setText(Label21->text());
        Text5->setText(Label30->text());
        Text4->setText(Label30->text());
    } else {
        Text2->clear();
        Text6->clear();
    }
}

void Form1::Check1_Click() {
    MarkModified();
    SetPartialControls(Check1->isChecked());
    if (!Check1->isChecked()) {
        Combo1_Click();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Only the user moving on within the dialog leaves a box: not a message box or another
    // window taking the focus, nor the dialog closing.
    const auto leaves = [&] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
               !leaving_ && !closing_;
    };
    if (event->type() == QEvent::FocusOut && leaves()) {
        // Nothing may leave an event filter: what a box's leaving lets through is told here.
        RunGuarded(windowTitle(), [&] {
            if (watched == Text2) {
                Text2_LostFocus();
            } else if (watched == Text6) {
                Text6_LostFocus();
            } else if (watched == Text3) {
                Text3_LostFocus();
            } else if (watched == Text5) {
                Text5_LostFocus();
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

Form1::Column Form1::brutto() const {
    return {Text2, Text3, Text1, Label21, Label10, false};
}

Form1::Column Form1::netto() const {
    return {Text6, Text5, Text4, Label30, Label33, true};
}

void Form1::Text2_LostFocus() {
    LeaveMain(brutto());
}

void Form1::Text6_LostFocus() {
    LeaveMain(netto());
}

void Form1::Text3_LostFocus() {
    LeaveSubstitute(brutto());
}

void Form1::Text5_LostFocus() {
    LeaveSubstitute(netto());
}

QString Form1::tagOf(const QLineEdit* box) const {
    return box == Text3 ? tag3_ : box == Text5 ? tag5_ : QString();
}

bool Form1::BeginLeave(QLineEdit* box) {
    box->setText(box->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    if (box->text() != tagOf(box)) {
        MarkModified();
    }
    if (!TypedQuantity(QStringLiteral("0") + box->text().trimmed())) {
        RefuseInput(box);
        return false;
    }
    return true;
}

void Form1::RefuseInput(QLineEdit* box) {
    leaving_ = true;
    ui::MsgBox(kOnlyDigits, ui::Icon::Warning);
    box->setFocus();
    box->selectAll();
    leaving_ = false;
}

void Form1::LeaveMain(const Column& column) {
    if (!BeginLeave(column.kept)) {
        return;
    }
    const QString part = column.forAll->text();
    if (!part.isEmpty() && part != QStringLiteral("0")) {
        return;  // the substitute's part was set: it rules now
    }
    jet::Database& database = AppDatabase();
    const std::optional<int> productFactor = ProductUnitFactor(database, line_.productId);
    const std::optional<int> substituteFactor =
        selectedSubstitute() != 0 ? ProductUnitFactor(database, selectedSubstitute())
                                  : std::nullopt;
    const std::optional<double> need = lineNeed(column.netto);
    if (!productFactor || !substituteFactor || !need) {
        RefuseInput(column.kept);
        return;
    }
    const double kept = *TypedQuantity(column.kept->text());
    column.part->setText(
        QuantityText(SubstitutePart(*need, kept, *productFactor, *substituteFactor)));
    const QString forAll =
        LeadingQuantity(column.part->text()) < 0 ? QStringLiteral("0") : column.part->text();
    column.forAll->setText(forAll);
    (column.netto ? tag5_ : tag3_) = forAll;
    mainQuantityRecalc_ = true;
    LeaveSubstitute(column);
    mainQuantityRecalc_ = false;
}

void Form1::LeaveSubstitute(const Column& column) {
    if (!BeginLeave(column.forAll)) {
        return;
    }
    jet::Database& database = AppDatabase();
    const std::optional<int> substituteFactor =
        selectedSubstitute() != 0 ? ProductUnitFactor(database, selectedSubstitute())
                                  : std::nullopt;
    if (!substituteFactor) {
        RefuseInput(column.forAll);
        return;
    }
    const double part = LeadingQuantity(column.forAll->text());
    if (const std::optional<double> grams = GramsPerEater(part, *substituteFactor, lineEaters())) {
        column.perEater->setText(QuantityText(*grams));
    }
    if (mainQuantityRecalc_ || column.kept->text().isEmpty()) {
        return;
    }
    const std::optional<int> productFactor = ProductUnitFactor(database, line_.productId);
    if (!productFactor) {
        RefuseInput(column.forAll);
        return;
    }
    column.kept->setText(QuantityText(KeptProduct(LeadingQuantity(column.need->text()), part,
                                                  *substituteFactor, *productFactor)));
    column.part->setText(QuantityText(part));
}

void Form1::Ok_Click() {
    if (!ProductReplaced) {
        Close(true);
        return;
    }
    ReplacementRequest request;
    request.substituteId = selectedSubstitute();
    if (request.substituteId == 0) {
        ui::MsgBox(QStringLiteral("Не выбран продукт-заменитель."), ui::Icon::Warning);
        return;
    }
    request.partial = Check1->isChecked();
    const std::pair<QLineEdit*, double*> quantities[] = {
        {Text1, &request.perEaterBrutto}, {Text3, &request.allBrutto},
        {Text4, &request.perEaterNetto},  {Text5, &request.allNetto},
        {Text6, &request.keptNetto},
    };
    for (const auto& [box, target] : quantities) {
        if (!request.partial) {
            *target = LeadingQuantity(box->text());
            continue;
        }
        const std::optional<double> typed = TypedQuantity(box->text());
        if (!typed) {
            RefuseInput(box);
            return;
        }
        *target = *typed;
    }
    request.balance = LeadingQuantity(Label18->text());
    if (request.partial && !Text2->text().trimmed().isEmpty()) {
        request.keptBrutto = TypedQuantity(Text2->text());
        if (!request.keptBrutto) {
            RefuseInput(Text2);
            return;
        }
    }
    try {
        if (const std::optional<QString> reason = ApplyReplacement(AppDatabase(), line_, request)) {
            ui::MsgBox(QStringLiteral("Замена не выполнена: ") + *reason, ui::Icon::Warning);
            return;
        }
    } catch (const jet::Error& error) {
        ui::MsgBox(QStringLiteral("Замена не выполнена: ") + error.description(),
                   ui::Icon::Critical);
        return;
    }
    outcome_.substituteId = request.substituteId;
    Close(true);
}

void Form1::reject() {
    if (closing_) {
        QDialog::reject();
    } else {
        Cancel_Click();  // Escape and the window's close button ask as "Отмена" does
    }
}

void Form1::Close(bool applied) {
    closing_ = true;
    if (applied) {
        accept();
    } else {
        QDialog::reject();
    }
}

void Form1::Cancel_Click() {
    if (!ProductReplaced) {
        Close(false);
        return;
    }
    switch (AskToSaveChanges()) {
        case ui::Answer::Yes:
            Ok_Click();
            break;
        case ui::Answer::No:
            ProductReplaced = false;
            Close(false);
            break;
        default:
            break;
    }
}

void Form1::ShowManual() {
    OpenUserManual();
}

std::optional<double> Form1::lineNeed(bool netto) const {
    std::vector<LineRow> rows;
    SkipAndLogErrors([&] { rows = LineRows(AppDatabase(), line_, line_.productId); });
    if (rows.empty()) {
        return std::nullopt;
    }
    double need = 0;
    for (const LineRow& row : rows) {
        need += netto ? row.kolNv : row.kolv;
    }
    return need;
}

int Form1::lineEaters() const {
    std::vector<int> counts;
    SkipAndLogErrors([&] { counts = LineEaterCounts(AppDatabase(), line_); });
    return std::accumulate(counts.begin(), counts.end(), 0);
}
