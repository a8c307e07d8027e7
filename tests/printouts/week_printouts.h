/*
 * Builds lists of printouts, each pairing a file caption and a page count with a function that
 * makes the printout by the route a user would take: a menu command, a print slot or a window's
 * print button. Building a list prints nothing; the function runs later, with the harness handed
 * in, and only then looks up ids in the database. Many of these functions pass their choices
 * through program-wide variables such as PeriodStart, PrintRowIds and RefKind, which they set
 * before the command and do not restore. A new entry should therefore set the variables it depends
 * on and not count on what an earlier one left.
 */
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "analysis/analysis_commands.h"
#include "analysis/frm_rashod.h"
#include "common/journal_period.h"
#include "common/menu_commands.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "planmenu/plan_menu_print.h"
#include "printforms/costing_card.h"
#include "printforms/day_menu_sheet.h"
#include "printforms/dish_chemistry.h"
#include "printforms/equipment_list.h"
#include "printforms/food_norms.h"
#include "printforms/goods_movement.h"
#include "printforms/plan_menu_dish_list.h"
#include "printforms/plan_menu_dishes.h"
#include "printforms/plan_menu_product_list.h"
#include "printforms/plan_menu_ration.h"
#include "printforms/plan_menu_tablet.h"
#include "printforms/store_balances.h"
#include "printforms/tech_cards.h"
#include "printforms/vitamin_journal.h"
#include "reference/frm_sprav.h"
#include "refprint/shell_hand_overs.h"
#include "requirement/requirement_load.h"
#include "requirement_printouts/frm_param_mt.h"
#include "store/document_printout.h"
#include "tests/printouts/printout_harness.h"

// The tables of every printout the program makes, each with the pages it takes on the week.
// A printout's caption is the start of the name of the file it saves.

// The mark of printouts that sign in the middle of the document, not on its last page: the
// page-fitting model places the signatures once it lands.
inline constexpr const char* kSignsBeforeTheLastPage = "\\(the last\\): no «.*» of the signatures$";

namespace week_printouts {

using H = PrintoutHarness;

// The caption and the argument are captured by value, so the returned function can outlive this
// call and run more than once. The harness goes unused: such a report relies on what is already
// set up when it runs.
inline std::function<void(H&)> Menu(const QString& caption, int argument = 0) {
    return [=](H&) { RunMenuCommand(caption, argument); };
}

// The ids the queries find on the week's database, in their order.
inline std::vector<std::int32_t> Ids(const QString& sql) {
    std::vector<std::int32_t> ids;
    // Only the first column is read, so a query must select the id first. Repeated ids stay
    // repeated and the order is the query's own; a query that finds nothing gives an empty vector.
    for (jet::Recordset rows = AppDatabase().OpenRecordset(sql); !rows.EOF_(); rows.MoveNext()) {
        ids.push_back(rows.value(0).toInt());
    }
    return ids;
}
// Gives 0 when the query finds nothing, and callers such as Window read 0 as "no record". The
// query runs to its end even though one id is kept.
inline std::int32_t FirstId(const QString& sql) {
    const std::vector<std::int32_t> ids = Ids(sql);
    return ids.empty() ? 0 : ids.front();
}

// Monday's day menu and its cards.
inline std::int32_t MondayMenu() {
    // Monday is not named in the query: the row with the earliest ddate is taken. A menu added to
    // the database with an earlier date would silently become the one these printouts use.
    return FirstId(QStringLiteral("select id from day_menu order by ddate"));
}
inline std::vector<std::int32_t> MondayCards() {
    // A card used by several points of the menu comes back once, thanks to "distinct". The order
    // is by card id, not by the dish's place in the menu, so front() is the lowest id. Callers
    // that take front() need the menu to have at least one card.
    return Ids(QStringLiteral("select distinct id_card_recipe from day_menu_point where "
                              "id_day_menu=") +
               QString::number(MondayMenu()) + QStringLiteral(" order by id_card_recipe"));
}

}  // namespace week_printouts

// The reports of the main menu, answered with the week and its store.
inline std::vector<Printout> MainMenuReports() {
    using namespace menu_argument;
    using week_printouts::Menu;
    // The first string is matched against the saved file, while the one inside Menu picks the
    // command, and the two can differ. One command, "Накопительная ведомость нарастающим итогом",
    // saves as "расхода" with kExpense and as "прихода" without it. Where the argument leaves the
    // name alone, the page count tells the variants apart: the "Бракераж пищевых продуктов" report
    // takes 7 pages, and 8 with kRecentNorms.
    return {
        {"Бракераж готовой продукции", 3, Menu(QStringLiteral("Бракераж готовой продукции"))},
        {"Бракераж пищевых продуктов", 7, Menu(QStringLiteral("Бракераж пищевых продуктов"))},
        {"Бракераж пищевых продуктов", 8,
         Menu(QStringLiteral("Бракераж пищевых продуктов"), kRecentNorms)},
        {"Накопительная ведомость расхода продуктов нарастающим итогом", 3,
         Menu(QStringLiteral("Накопительная ведомость нарастающим итогом"), kExpense)},
        {"Накопительная ведомость прихода продуктов нарастающим итогом", 3,
         Menu(QStringLiteral("Накопительная ведомость нарастающим итогом"))},
        {"Накопительная ведомость расхода", 3,
         Menu(QStringLiteral("Накопительная ведомость"), kExpense)},
        {"Накопительная ведомость прихода", 3, Menu(QStringLiteral("Накопительная ведомость"))},
        {"Накопительная ведомость расхода (ОКУД 0504038)", 5,
         Menu(QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)"))},
        {"Накопительная ведомость прихода (ОКУД 0504037)", 6,
         Menu(QStringLiteral("Накопительная ведомость прихода (ОКУД 0504037)"))},
        {"Книга учета материальных ценностей", 51,
         Menu(QStringLiteral("Книга учета материальных ценностей"))},
        {"Ведомость учета остатков продуктов и товаров на складе", 3,
         Menu(QStringLiteral("Ведомость учета остатков продуктов и товаров на складе"))},
        {"Оборотно-сальдовая ведомость по поставщикам", 1,
         Menu(QStringLiteral("Оборотно-сальдовая ведомость по поставщикам"))},
        {"Оборотно-сальдовая ведомость (ОКУД 0504035)", 3,
         Menu(QStringLiteral("Оборотно-сальдовая ведомость (ОКУД 0504035)"))},
        {"Оборотно-сальдовая ведомость", 1, Menu(QStringLiteral("Оборотно-сальдовая ведомость"))},
        {"Накладная на внутреннее перемещение, передачу товаров", 2,
         Menu(QStringLiteral("Накладная на внутреннее перемещение, передачу товаров"))},
        {"Сличительная ведомость", 2, Menu(QStringLiteral("Сличительная ведомость"))},
        {"Инвентаризационная ведомость", 2, Menu(QStringLiteral("Инвентаризационная ведомость"))},
        {"Карточка поставщика", 2, Menu(QStringLiteral("Карточка поставщика"))},
        {"Анализ отклонения фактической себестоимости детодня от плана", 1,
         Menu(QStringLiteral("Анализ отклонения фактической себестоимости детодня от плана"))},
        {"Ведомость контроля за рационом питания (брутто)", 14,
         Menu(QStringLiteral("Ведомость контроля за рационом питания"), kBrutto)},
        {"Ведомость контроля за рационом питания (нетто)", 14,
         Menu(QStringLiteral("Ведомость контроля за рационом питания"))},
        {"Ведомость контроля за рационом питания (нетто)", 8,
         Menu(QStringLiteral("Ведомость контроля за рационом питания"), kRecentNorms)},
        {"Отчет по детодням", 1, Menu(QStringLiteral("Отчет по детодням"))},
        {"Отчет о химическом составе (нетто)", 2,
         Menu(QStringLiteral("Отчет о химическом составе"))},
        {"Отчет о химическом составе (брутто)", 2,
         Menu(QStringLiteral("Отчет о химическом составе"), kBrutto)},
    };
}

// The store journals of the store list, the cards of the reference windows and the plan
// menu's printouts, with what each caller hands over.
inline std::vector<Printout> CardAndPlanMenuPrintouts() {
    using namespace week_printouts;
    // The store and the period's start go through variables because RunMenuCommand carries only
    // the caption and one number. PrintRowIds is emptied since other entries of this list fill it
    // with card ids. PeriodEnd is left as it stands.
    const auto storeList = [](const QString& caption) {
        return [caption](H& h) {
            InputChoiceId = h.store_;
            PeriodStart = H::Friday();
            PrintRowIds.clear();
            RunMenuCommand(caption, 1);
        };
    };
    // The card is looked up when the printout runs, not when the list is built, so building the
    // list needs no database. The argument alone separates the two costing cards below, which
    // share a caption and a page count.
    const auto costingCard = [](int argument) {
        return [argument](H&) {
            PrintCellCardId = MondayCards().front();
            RunMenuCommand(kCostingCard, argument);
        };
    };
    // The menu type and the eater type both come from the harness and are set afresh on each run.
    // The argument then picks the variant: kPlanMenuDishes runs with 0 and with kWithCalculation,
    // and both save under one caption on 18 pages.
    const auto planMenu = [](const QString& caption, int argument = 0) {
        return [caption, argument](H& h) {
            SelectedMenuTypeId = h.menuType_;
            PickerEaterTypeId = h.eaterType_;
            RunMenuCommand(caption, argument);
        };
    };
    return {
        {"Журнал учета движения товаров Склад", 51, storeList(kGoodsMovementJournal)},
        {"Остатки продуктов Склад", 2, storeList(kStoreBalances)},
        {"Калькуляционная карточка", 1, costingCard(plan_print::kPer100g)},
        {"Калькуляционная карточка", 1, costingCard(plan_print::kByEaterOutputs)},
        {"Журнал витаминизации", 1,
         [](H&) {
             // Both ends of the period are set here; the store-list entries put Friday into
             // PeriodStart, which would cut the week to one day if it were still there.
             PeriodStart = H::Monday();
             PeriodEnd = H::Friday();
             RunMenuCommand(kVitaminJournal);
         }},
        {"Химический состав блюд", 2,
         [](H&) {
             PrintRowIds = MondayCards();
             RunMenuCommand(kDishChemistry);
         }},
        {"Технологическая карта", 1,
         [](H&) {
             // The number of ids decides the form of the caption. One card saves as
             // "Технологическая карта" on 1 page, while the next entry hands the same command all
             // of Monday's cards and saves as "Технологические карты" on 16.
             PrintRowIds = {MondayCards().front()};
             CurrentRecordId = 0;
             RunMenuCommand(kTechCards, 1);
         }},
        {"Технологические карты", 16,
         [](H&) {
             PrintRowIds = MondayCards();
             CurrentRecordId = 0;
             RunMenuCommand(kTechCards, 1);
         }},
        {"Нормы питания", 2, [](H& h) { RunMenuCommand(kFoodNorms, h.eaterType_); }},
        {"Меню на 02", 2, [](H& h) { RunMenuCommand(kDayMenu, h.dayMenu_); }},
        {"Меню на 02", 2,
         [](H& h) {
             // Unlike kDayMenu above, which gets the menu's id as its argument, this command is
             // run without one, so the id goes through CurrentDocumentId. Both save under the same
             // caption and take 2 pages.
             CurrentDocumentId = h.dayMenu_;
             MenuPrintWithoutCalculation = 0;
             RunMenuCommand(kParentsMenu);
         }},
        {"План-меню по блюдам (по СанПиН)", 18, planMenu(kPlanMenuDishes)},
        {"План-меню по блюдам (по СанПиН)", 18,
         planMenu(kPlanMenuDishes, plan_print::kWithCalculation)},
        {"План-меню по продуктам (по СанПиН)", 6, planMenu(kPlanMenuRation)},
        {"План-меню по продуктам (по СанПиН)", 6,
         planMenu(kPlanMenuRation, plan_print::kWithCalculation)},
        {"План-меню по блюдам", 4, planMenu(kPlanMenuDishList)},
        {"План-меню по блюдам (с калькуляцией)", 3, planMenu(kPlanMenuDishListWithCost)},
        {"План-меню по категориям блюд", 4, planMenu(kPlanMenuByCategories)},
        {"План-меню по категориям блюд", 4,
         planMenu(kPlanMenuByCategories, plan_print::kByProducts)},
        {"План-меню по продуктам", 4, planMenu(kPlanMenuProductList)},
        {"План-меню по продуктам (с калькуляцией)", 4, planMenu(kPlanMenuProductListWithCost)},
        {"План-меню (планшет)", 6, planMenu(kPlanMenuTablet)},
    };
}

namespace week_printouts {

// The menu-requirement window's target: Monday's stored requirement loaded into a working copy,
// as the window opens it.
inline RequirementPrintTarget MondayTarget(H& h) {
    // Each call loads the requirement again, so every printout gets the working copy of its own
    // call. The target carries the stored requirement's id and the working copy's id side by side;
    // they are different values and must not be swapped.
    const WorkingCopyResult copy =
        LoadRequirement(AppDatabase(), {.dayMenuId = h.dayMenu_, .requirementId = h.requirement_});
    // A failed load is recorded with its reason but does not stop the function: the fatal ASSERT
    // form cannot be used where a value is returned. The target is still built, so a print error
    // that follows may only be a consequence of this one.
    EXPECT_TRUE(copy.done()) << copy.failure.toStdString();
    return {h.dayMenu_, h.requirement_, copy.workingCopyId, h.store_};
}

// Confirms the print parameters once their dialog shows.
inline void ConfirmParameters() {
    // Must be called before the print call. The dialog blocks its caller in its own event loop,
    // and the zero timer fires once that loop runs; queued afterwards, it would never be reached.
    // It fires once and does not retry, so if another modal window, or none, is active at that
    // moment, nothing is clicked. The button is found by its object name, which has to stay "Ok".
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<FrmParamMT*>(QApplication::activeModalWidget())) {
            dialog->findChild<QPushButton*>(QStringLiteral("Ok"))->click();
        }
    });
}

}  // namespace week_printouts

// The printouts of the menu-requirement window over Monday's requirement.
inline std::vector<Printout> RequirementPrintouts() {
    using namespace week_printouts;
    // The official form with net or gross quantities.
    const auto officialForm = [](bool gross) {
        // Net and gross save under one caption with the same page count, so only this flag tells
        // the two entries apart. The parameters are confirmed first because the dialog would
        // otherwise wait for a click.
        return [gross](H& h) {
            ConfirmParameters();
            RequirementPrintSlots().PrintMenuReqOkud(AppDatabase(), nullptr, MondayTarget(h), true,
                                                     gross);
        };
    };
    // The order matters, because tests pick entries by position: the first is the products layout,
    // index 2 the new template, and indexes 3 and 4 the official form, net then gross. Add new
    // entries at the end. Tests also search the captions, expecting "0504202" in exactly two of
    // them and taking the first that holds "повара".
    return {
        {"Меню-требование на", 10,
         [](H& h) {
             ConfirmParameters();
             RequirementPrintSlots().PrintMenuReqProducts(AppDatabase(), nullptr, MondayTarget(h),
                                                          false);
         }},
        {"Меню-требование для повара", 12,
         [](H& h) {
             ConfirmParameters();
             RequirementPrintSlots().PrintMenuReqCook(AppDatabase(), nullptr, MondayTarget(h), true,
                                                      false);
         }},
        {"Меню-требование на", 12,
         [](H& h) {
             // ConfirmParameters is not called here or in the last three entries, so nothing would
             // press Ok for them: they count on their print calls opening no parameter dialog.
             // This entry shares its caption with the products layout, and the page count differs,
             // 12 against 10.
             RequirementPrintSlots().PrintMenuReqNewTemplate(AppDatabase(), nullptr,
                                                             MondayTarget(h), true, false);
         }},
        {"Меню-требование (ОКУД 0504202)", 6, officialForm(false)},
        {"Меню-требование (ОКУД 0504202)", 6, officialForm(true)},
        {"Меню по форме 3-ОПит", 5,
         [](H& h) {
             RequirementPrintSlots().PrintMenuFormOpit(AppDatabase(), nullptr, MondayTarget(h),
                                                       true);
         }},
        {"Требование-накладная", 2,
         [](H& h) {
             RequirementPrintSlots().PrintIssueRequirement(AppDatabase(), nullptr, MondayTarget(h),
                                                           true, false);
         }},
        {"Меню на 02", 2,
         [](H& h) {
             RequirementPrintSlots().PrintDayMenuSheet(AppDatabase(), nullptr, MondayTarget(h),
                                                       true, false);
         }},
    };
}

// Monday's store documents, printed as their editor prints them.
inline std::vector<Printout> StoreDocuments() {
    using namespace week_printouts;
    // The kind and the table have to name the same sort of document, since the id found in the
    // table is passed on together with the kind. The table is captured as a bare pointer, so it
    // must be a string literal or something else that outlives the list.
    const auto document = [](int kind, const char* table) {
        return [kind, table](H& h) {
            // The document is found by its number, '1', compared as text, and not by its date. The
            // brackets are needed because the column's name holds the sign №. If no document has
            // that number, the id passed on is 0.
            const std::int32_t id =
                FirstId(QStringLiteral("select id from ") + QString::fromUtf8(table) +
                        QStringLiteral(" where [№docum]='1'"));
            PrintStoreDocument(AppDatabase(), kind, id, h.Presenter());
        };
    };
    // The locale test compares the first entry's workbook between locales, so placing another
    // document first changes what that test covers.
    return {
        {"Документ Расход", 2, document(22, "expence_docum")},
        {"Документ Приход", 2, document(24, "receipt")},
        {"Документ Списание", 1, document(25, "spisanie")},
        {"Документ Заказ", 2, document(28, "orders")},
    };
}

namespace week_printouts {

// Opens the reference window of `mode` as the menu does, with the week as its period where it
// keeps one, its first row selected (or the row of the record `rowSql` finds), and runs its print
// command answering every question with `answers` (then Yes).
inline std::function<void(H&)> Window(int mode, std::vector<ui::Answer> answers = {},
                                      const char* rowSql = nullptr) {
    // The answers are copied into the function, so each run queues the full set again. rowSql is
    // kept as a bare pointer and must be a string literal or outlive the list.
    return [mode, answers, rowSql](H& h) {
        // The period and RefKind are set before the window is constructed: its constructor takes
        // no arguments, so the mode has to reach it through the variable.
        KeepJournalPeriod(mode, {H::Monday(), H::Friday()});
        RefKind = mode;
        auto window = std::make_unique<frmSprav>();
        // The unique_ptr owns the window. With delete-on-close left on, close() at the end would
        // have Qt destroy it as well, and it would be deleted twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->Form_Activate();
        // 0 stands both for "no query given" and for "the query found nothing". In either case the
        // group filter is left alone and the first row is used.
        const std::int32_t id = rowSql ? FirstId(QString::fromUtf8(rowSql)) : 0;
        if (id != 0) {
            // The product's group shows its row.
            QComboBox* filter = window->FilterCombo();
            // The filter is switched before the rows are walked below, so the search sees the rows
            // of the product's own group. findData gives -1 for a group the box does not list, and
            // the filter then stays where it was.
            const int group = filter->findData(FirstId(
                QStringLiteral("select id_product_group from products where id=%1").arg(id)));
            if (group >= 0) {
                filter->setCurrentIndex(group);
            }
        }
        QTreeWidget* list = window->MasterList();
        // The first row is the fallback when no row carries the wanted id. On an empty list
        // topLevelItem(0) is null, so nothing is selected and the print command still runs.
        QTreeWidgetItem* row = list->topLevelItem(0);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (id != 0 && frmSprav::RowId(list->topLevelItem(i)) == id) {
                row = list->topLevelItem(i);
            }
        }
        if (row != nullptr) {
            frmSprav::SelectOnly(list, row);
            window->MasterItemClick(row);
        }
        // Queued before the click because the questions come up inside bPrint_Click, which does
        // not return until they are answered. The order of the answers has to follow the order of
        // the questions.
        for (const ui::Answer answer : answers) {
            h.Presenter().QueueAnswer(answer);
        }
        window->bPrint_Click();
        window->close();
    };
}

}  // namespace week_printouts

// The reference books' and journals' printouts from their windows.
inline std::vector<Printout> ReferencePrintouts() {
    using week_printouts::Window;
    namespace rm = ref_mode;
    // The answer can choose the printout itself: Products with Yes prints the whole book on 16
    // pages, with No one group on 2; Stock with Yes prints the goods movement journal, with No the
    // balances. That journal takes 1 page here but 51 from the store list, so the counts belong to
    // the route and not to the caption. The double spaces in "Справочник  Сезонные проценты потерь
    // все" are part of the match and must stay.
    return {
        {"Справочник Категории блюд", 1, Window(rm::DishCategories)},
        {"Справочник Виды кулинарной обработки", 1, Window(rm::CulinaryKinds)},
        {"Справочник Типы довольствующихся", 1, Window(rm::EaterTypes)},
        {"Справочник Приемы пищи", 1, Window(rm::Meals)},
        {"Справочник Группы продуктов", 1, Window(rm::ProductGroups)},
        {"Журнал документов Меню на день", 1, Window(rm::DayMenus)},
        {"Справочник Продукты все", 16, Window(rm::Products, {ui::Answer::Yes})},
        {"Справочник Продукты по группе", 2, Window(rm::Products, {ui::Answer::No})},
        {"Справочник Витамины", 1, Window(rm::Vitamins)},
        {"Справочник Содержание витаминов и минералов", 1,
         Window(rm::VitaminContents, {}, "select id_product from vitamin_quantity")},
        {"Справочник Замена", 1, Window(rm::Replacements, {}, "select id_product from replace")},
        {"Журнал документов Расход", 1, Window(rm::Expenses)},
        {"Журнал документов Приход", 1, Window(rm::Receipts)},
        {"Журнал документов Списание", 1, Window(rm::WriteOffs)},
        {"Журнал документов Заказы", 1, Window(rm::Orders)},
        {"Справочник Поставщики", 1, Window(rm::Suppliers)},
        {"Справочник Единицы измерения", 1, Window(rm::Units)},
        {"Справочник Плановые дни", 1, Window(rm::PlanDays)},
        {"Справочник Типы меню", 1, Window(rm::MenuTypes)},
        {"Справочник Пользователи", 1, Window(rm::Users)},
        {"Справочник Склады", 1, Window(rm::Stores)},
        {"Справочник Физиологические нормы", 1, Window(rm::PhysiologicalNorms)},
        {"Справочник Валюты", 1, Window(rm::Currencies)},
        {"Справочник Сборники рецептур", 1, Window(rm::RecipeCollections)},
        {"Справочник Фиксированная плановая стоимость", 1, Window(rm::PlanCosts)},
        {"Справочник Суммарный объем блюд по приемам пищи", 1, Window(rm::DishVolumes)},
        {"Справочник Распределение пищевых веществ и энергии", 1, Window(rm::EnergyDistribution)},
        {"Справочник Помещения", 1, Window(rm::Rooms)},
        {"Справочник Оборудование", 1, Window(rm::Equipment)},
        {"Справочник  Сезонные проценты потерь  все", 1, Window(rm::SeasonLosses)},
        {"Калькуляционная карточка", 1, Window(rm::TechCards, {ui::Answer::Yes})},
        {"Журнал витаминизации", 1, Window(rm::VitaminJournal)},
        {"Технологическая карта", 1, Window(rm::Dishes)},
        {"Нормы питания", 2, Window(rm::Norms)},
        {"Журнал учета движения товаров Склад", 1, Window(rm::Stock, {ui::Answer::Yes})},
        {"Остатки продуктов Склад", 2, Window(rm::Stock, {ui::Answer::No})},
        {"Перечень технологического оборудования", 1, Window(rm::RoomEquipment)},
    };
}

// The plan-menu analyses that print, from their windows over the week's menu type.
inline std::vector<Printout> AnalysisPrintouts() {
    using week_printouts::H;
    // Follows the same order as Window: the menu type and the mode are set before the form is
    // constructed without arguments, delete-on-close is turned off because the unique_ptr owns the
    // form, and the Yes is queued before the print click that asks for it.
    const auto analysis = [](int mode) {
        return [mode](H& h) {
            CurrentMenuTypeId = h.menuType_;
            RefKind = mode;
            auto window = std::make_unique<frmRashod>();
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->show();
            h.Presenter().QueueAnswer(ui::Answer::Yes);
            window->bPrint_Click();
            window->close();
        };
    };
    // Both analyses save under a name that starts with "Анализ", so the mode and the page count, 6
    // against 4, are what separate them.
    return {
        {"Анализ", 6, analysis(kNormsAnalysisMode)},
        {"Анализ", 4, analysis(kEnergyAnalysisMode)},
    };
}
