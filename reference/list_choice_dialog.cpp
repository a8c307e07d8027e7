/*
 * Asks the user for one item of a list by borrowing the registered parameter dialog. The dialog's
 * widgets are found by object name and cut down to the list frame, then it runs modally. The
 * answer comes back through the shared DialogConfirmed and InputChoiceId, not through the result
 * of exec(), so both are reset just before it runs.
 */
#include "reference/list_choice_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include "common/program_variables.h"
#include "common/shared_state.h"
#include "reference/record_seams.h"

namespace {

// 4200 twips at 15 twips a pixel.
constexpr int kWideListPixels = 280;

}  // namespace

// The factory's raw pointer is owned by the caller from here on, and the dialog is deleted when
// that pointer goes out of scope.
std::unique_ptr<QDialog> MakeInputDialog(QWidget* parent) {
    const RecordSeams& seams = ReferenceRecordSeams();
    if (!seams.MakeInputDialog) {
        return nullptr;
    }
    return std::unique_ptr<QDialog>(seams.MakeInputDialog(parent));
}

ListChoice ListChoiceDialog(QWidget* parent, const QString& caption, const QString& listCaption,
                            const std::vector<ChoiceListItem>& items, bool wide, int dialogKind) {
    RefKind = dialogKind;
    std::unique_ptr<QDialog> dialog = MakeInputDialog(parent);
    if (!dialog) {
        return {};
    }
    auto* list = dialog->findChild<QComboBox*>(QStringLiteral("Cm1"));
    auto* listFrame = dialog->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    auto* periodFrame = dialog->findChild<QGroupBox*>(QStringLiteral("Frame1"));
    auto* yearFrame = dialog->findChild<QGroupBox*>(QStringLiteral("Frm3"));
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("bPrint"));
    // Just the list and its frame are required. The other widgets may be missing and are then
    // skipped.
    if (list == nullptr || listFrame == nullptr) {
        return {};
    }
    for (const ChoiceListItem& item : items) {
        list->addItem(item.text, item.id);
    }
    if (list->count() > 0 && list->currentIndex() < 0) {
        list->setCurrentIndex(0);
    }
    dialog->setWindowTitle(caption);
    listFrame->setVisible(true);
    if (periodFrame != nullptr) {
        periodFrame->setVisible(false);
    }
    if (yearFrame != nullptr) {
        yearFrame->setVisible(false);
    }
    if (confirm != nullptr) {
        confirm->setText(QStringLiteral("OK"));
    }
    listFrame->setTitle(listCaption);
    if (wide) {
        list->setFixedWidth(kWideListPixels);
    }
    // Without the reset, closing the dialog could return the answer of an earlier one. A confirmed
    // dialog that leaves -1 in place is reported as NoChoice.
    InputChoiceId = -1;
    DialogConfirmed = 0;
    dialog->exec();
    if (DialogConfirmed == 0) {
        return {};
    }
    if (InputChoiceId == -1) {
        return {ListChoice::Outcome::NoChoice, -1};
    }
    return {ListChoice::Outcome::Chosen, InputChoiceId};
}
