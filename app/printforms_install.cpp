#include "app/printforms_install.h"

#include <QApplication>
#include <QComboBox>

#include "app/frm_input.h"
#include "app/input_answers.h"
#include "calc/calc_state.h"
#include "common/app_database.h"
#include "common/choice_lists.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "printforms/form_frame.h"
#include "printforms/goods_movement.h"
#include "printforms/plan_menu_ration.h"

namespace {

constexpr int kStoreChoiceDialog = 12;
constexpr int kStoreList = 26;

// The store asked with the report dialog; nothing when the user cancels.
std::optional<std::int32_t> AskStore() {
    RefKind = kStoreChoiceDialog;
    frmInput dialog(QApplication::activeWindow());
    FillList(dialog.Cm1, kStoreList);
    if (dialog.Cm1->count() > 0) {
        dialog.Cm1->setCurrentIndex(0);
    }
    DialogConfirmed = 0;
    dialog.exec();
    if (DialogConfirmed != -1) {
        return std::nullopt;
    }
    return InputChoiceId;
}

// The store journals: the store list hands over its store, date and selected products
// (argument 1); the main menu asks the store and prints up to today.
struct StoreRequest {
    std::int32_t store = 0;
    QDate date;
    std::vector<std::int32_t> products;
};

std::optional<StoreRequest> StoreRequestOf(int argument) {
    if (argument == 1) {
        StoreRequest request{InputChoiceId, PeriodStart, PrintRowIds};
        PrintRowIds.clear();
        return request;
    }
    const std::optional<std::int32_t> store = AskStore();
    if (!store) {
        return std::nullopt;
    }
    return StoreRequest{*store, QDate::currentDate(), {}};
}

}  // namespace

void InstallPrintForms() {
    RegisterMenuCommand(kGoodsMovementJournal, [](int argument) {
        const std::optional<StoreRequest> request = StoreRequestOf(argument);
        if (!request) {
            return;
        }
        const QDate start(request->date.year(), request->date.month(), 1);
        PrintForm(kGoodsMovementJournal, [&](sheet::Workbook& book) {
            return FillGoodsMovementJournal(AppDatabase(), book, request->store, request->products,
                                            start, request->date);
        });
    });
    // The plan-menu forms print the whole menu type the window hands over; 1: with the
    // calculation.
    RegisterMenuCommand(kPlanMenuRation, [](int argument) {
        const std::int32_t menuType = SelectedMenuTypeId;
        PrintForm(kPlanMenuRation, [&](sheet::Workbook& book) {
            return FillPlanMenuRation(AppDatabase(), book, menuType, argument == 1);
        });
    });
}
