#include "app/printforms_install.h"

#include <QDate>
#include <utility>

#include "app/report_dialogs.h"
#include "app/report_period.h"
#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "planmenu/plan_menu_print.h"
#include "printforms/costing_card.h"
#include "printforms/day_menu_sheet.h"
#include "printforms/dish_chemistry.h"
#include "printforms/equipment_list.h"
#include "printforms/food_norms.h"
#include "printforms/form_frame.h"
#include "printforms/goods_movement.h"
#include "printforms/plan_menu_dish_list.h"
#include "printforms/plan_menu_dishes.h"
#include "printforms/plan_menu_product_list.h"
#include "printforms/plan_menu_ration.h"
#include "printforms/plan_menu_tablet.h"
#include "printforms/store_balances.h"
#include "printforms/tech_cards.h"
#include "printforms/vitamin_journal.h"
#include "requirement/requirement_printouts.h"

namespace {

void PrintDishList(const QString& caption, DishGrouping grouping, bool withCost) {
    const std::int32_t menuType = SelectedMenuTypeId;
    PrintForm(caption, [&](sheet::Workbook& book) {
        return FillPlanMenuDishList(AppDatabase(), book, menuType, grouping, withCost, caption);
    });
}

void PrintProductList(const QString& caption, bool withCost) {
    const std::int32_t menuType = SelectedMenuTypeId;
    PrintForm(caption, [&](sheet::Workbook& book) {
        return FillPlanMenuProductList(AppDatabase(), book, menuType, withCost, caption);
    });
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
        return StoreRequest{InputChoiceId, PeriodStart, std::exchange(PrintRowIds, {})};
    }
    const std::optional<std::int32_t> store = AskReportStore();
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
    RegisterMenuCommand(kStoreBalances, [](int argument) {
        const std::optional<StoreRequest> request = StoreRequestOf(argument);
        if (!request) {
            return;
        }
        PrintForm(kStoreBalances, [&](sheet::Workbook& book) {
            return FillStoreBalances(AppDatabase(), book, request->store, request->date);
        });
    });
    // The reference window and the plan menu hand over the card; 0 per 100 g, 1 by outputs.
    RegisterMenuCommand(kCostingCard, [](int argument) {
        PrintCostingCard(AppDatabase(), PrintCellCardId, argument == 1);
    });
    RegisterMenuCommand(kEquipmentListCaption, [](int) {
        PrintForm(kEquipmentListCaption,
                  [](sheet::Workbook& book) { return FillEquipmentList(AppDatabase(), book); });
    });
    // The reference window keeps its period for the journal, hands over the listed cards and
    // passes its type of eaters.
    RegisterMenuCommand(kVitaminJournal, [](int) {
        const QDate start = PeriodStart;
        const QDate end = PeriodEnd;
        PrintForm(kVitaminJournal, [&](sheet::Workbook& book) {
            return FillVitaminJournal(AppDatabase(), book, start, end);
        });
    });
    RegisterMenuCommand(kDishChemistry, [](int) {
        const std::vector<std::int32_t> cards = std::exchange(PrintRowIds, {});
        PrintForm(kDishChemistry, [&](sheet::Workbook& book) {
            return FillDishChemistry(AppDatabase(), book, cards);
        });
    });
    // The technology cards the caller lists: the reference window's selected card, the tablet
    // cell's card or the cards of the plan-menu list's day, whose id it leaves as the current
    // record.
    RegisterMenuCommand(kTechCards, [](int argument) {
        const std::vector<std::int32_t> cards = std::exchange(PrintRowIds, {});
        const std::int32_t dayId = CurrentRecordId;
        PrintForm(kTechCards, [&](sheet::Workbook& book) {
            return FillTechCards(AppDatabase(), book, cards, TechCardFormOf(argument), dayId);
        });
    });
    RegisterMenuCommand(kFoodNorms, [](int eaterTypeId) {
        PrintForm(kFoodNorms, [&](sheet::Workbook& book) {
            return FillFoodNorms(AppDatabase(), book, eaterTypeId);
        });
    });
    // The day menu: of the journal (its id as the argument), for parents from the store
    // document window, and of the menu-requirement window.
    RegisterMenuCommand(kDayMenu, [](int dayMenuId) {
        PrintForm(kDayMenu, [&](sheet::Workbook& book) {
            return FillDayMenu(AppDatabase(), book, dayMenuId, false);
        });
    });
    RegisterMenuCommand(kParentsMenu, [](int) {
        const std::int32_t dayMenuId = CurrentDocumentId;
        const bool withCosts = MenuPrintWithoutCalculation != -1;
        PrintForm(kDayMenu, [&](sheet::Workbook& book) {
            return FillDayMenu(AppDatabase(), book, dayMenuId, withCosts);
        });
    });
    RequirementPrintSlots().PrintDayMenuSheet = [](jet::Database& database, QWidget*,
                                                   const RequirementPrintTarget& target,
                                                   bool withCosts, bool) {
        const std::int32_t dayMenuId =
            target.dayMenuId != 0 ? target.dayMenuId : RequirementDayMenuId;
        PrintForm(kDayMenu, [&](sheet::Workbook& book) {
            return FillDayMenu(database, book, dayMenuId, withCosts);
        });
    };
    // The plan-menu forms print the whole menu type the window hands over; 1: with the
    // calculation.
    RegisterMenuCommand(kPlanMenuDishes, [](int argument) {
        const std::int32_t menuType = SelectedMenuTypeId;
        PrintForm(kPlanMenuDishes, [&](sheet::Workbook& book) {
            return FillPlanMenuDishes(AppDatabase(), book, menuType, argument == 1);
        });
    });
    RegisterMenuCommand(kPlanMenuRation, [](int argument) {
        const std::int32_t menuType = SelectedMenuTypeId;
        PrintForm(kPlanMenuRation, [&](sheet::Workbook& book) {
            return FillPlanMenuRation(AppDatabase(), book, menuType, argument == 1);
        });
    });
    // The window's plain lists and its tablet.
    RegisterMenuCommand(kPlanMenuDishList,
                        [](int) { PrintDishList(kPlanMenuDishList, DishGrouping::ByMeal, false); });
    RegisterMenuCommand(kPlanMenuDishListWithCost, [](int) {
        PrintDishList(kPlanMenuDishListWithCost, DishGrouping::ByMeal, true);
    });
    RegisterMenuCommand(kPlanMenuByCategories, [](int argument) {
        if (argument == plan_print::kByProducts) {
            PrintProductList(kPlanMenuByCategories, false);
        } else {
            PrintDishList(kPlanMenuByCategories, DishGrouping::ByCategory, false);
        }
    });
    RegisterMenuCommand(kPlanMenuProductList,
                        [](int) { PrintProductList(kPlanMenuProductList, false); });
    RegisterMenuCommand(kPlanMenuProductListWithCost,
                        [](int) { PrintProductList(kPlanMenuProductListWithCost, true); });
    RegisterMenuCommand(kPlanMenuTablet, [](int) {
        const std::int32_t menuType = SelectedMenuTypeId;
        const std::int32_t eaterType = PickerEaterTypeId;
        PrintForm(kPlanMenuTablet, [&](sheet::Workbook& book) {
            return FillPlanMenuTablet(AppDatabase(), book, menuType, eaterType);
        });
    });
}
