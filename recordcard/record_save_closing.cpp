/*
 * Carries out the last steps of a save, both inside its transaction and after it.
 * WriteCategoryOutputs, ClosingWrites, ConvertAndFillMenuType and NewDishOutputs write to tables,
 * while HandBack prepares what the opening window receives. Windows are not opened during the
 * writing: flags in SaveRun carry the wish to OpenListsAfterCommit. HandBack clears isModified, so
 * ConvertAndFillMenuType, which tests it, has to run earlier. RunSearch stands apart and only
 * passes the card's search terms to a list window that is already loaded.
 */
#include <QWidget>
#include <algorithm>

#include "calc/plan_days.h"
#include "calc/plan_menu_copy.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "recordcard/record_save_run.h"

// The closing steps of the save: category outputs, print options, menu types, the main
// currency, the hand-back to the opening window, a new technology card and the search.

namespace {

using jet::Value;

// An output row's value: empty is 0; a value the column cannot hold refuses the save.
Value OutputValue(const SaveRun& run, const QString& column, FieldRole role) {
    const int i = run.state.fieldWith(role);
    const Value value = TypedColumnValue(run.db, QStringLiteral("output"), column, run.text(i), i);
    // An empty text arrives as Null and is stored as 0, so the three outputs written for a
    // category are never Null.
    return value.isNull() ? Value(0) : value;
}

// The number of days of a new menu type: the leading number of its day count.
int PlanDayCount(const SaveRun& run) {
    // A card without a day count row gives 0 days.
    if (run.state.fieldWith(FieldRole::DayCount) < 0) {
        return 0;
    }
    const double days = jet::ValLocal(run.text(FieldRole::DayCount));
    // The limit is the largest signed 16-bit number. A count of 14 gives 14 and 7.5 is cut to 7,
    // while 0.5 and 40000 fall outside the range and give 0.
    return days >= 1 && days <= 32767 ? static_cast<int>(days) : 0;
}

// Rearranges a menu type's plan after its status has changed, using the status it had before.
// Status 1 groups dishes by category and status 2 by meal, and each plan row fills one of
// id_type_meal and id_eating and holds 0 in the other. A menu without plan rows is left alone and
// the user is told nothing.
void ConvertPlanMenu(SaveRun& run, std::int32_t menuType) {
    const QString rowsSql = QStringLiteral(
        "select plan_menu.id, plan_menu.id_card_recipes from plan_menu,days where "
        "plan_menu.id_day=days.id and days.id_type_menu=?");
    // The rows are collected first because the loops below update plan_menu, which this query
    // reads.
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    for (jet::Recordset rs = run.db.OpenRecordset(rowsSql, {Value(menuType)}); !rs.EOF_();
         rs.MoveNext()) {
        rows.emplace_back(rs.value(0).toInt(), rs.value(1).toInt());
    }
    if (rows.empty()) {
        return;
    }
    ui::MsgBox(QStringLiteral(
                   "Вы изменили статус типа меню. Для корректной работы программа автоматически "
                   "выполнит преобразование плана-меню."),
               ui::Icon::Information);
    if (run.storedMenuStatus == 1) {
        ui::MsgBox(
            QStringLiteral(
                "При данном преобразовании Вам необходимо отредактировать информацию в "
                "справочнике \"План-меню\", так как все блюда будут внесены в один прием пищи."),
            ui::Icon::Warning);
        // Categories do not tell at which meal a dish is served, so all dishes go to the meal with
        // the lowest id, and the user is asked to spread them by hand.
        const std::int32_t firstMeal =
            LookupValue(run.db, QStringLiteral("select id from eating order by id"),
                        QStringLiteral("id"))
                .toInt();
        for (const auto& [id, dish] : rows) {
            run.db.Execute(
                QStringLiteral("update plan_menu set id_eating=?, id_type_meal=0 where id=?"),
                {Value(firstMeal), Value(id)});
        }
    } else if (run.storedMenuStatus == 2) {
        for (const auto& [id, dish] : rows) {
            // In this direction nothing has to be guessed: the category comes from the dish's own
            // card. A dish of category 5 ends with id_eating 0 and id_type_meal 5.
            const Value category = LookupValue(
                run.db, QStringLiteral("select id_type_meal from card_recipes where id=?"),
                {Value(dish)}, QStringLiteral("id_type_meal"));
            run.db.Execute(
                QStringLiteral("update plan_menu set id_eating=0, id_type_meal=? where id=?"),
                {Value(category.toInt()), Value(id)});
        }
    }
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Преобразование плана-меню успешно выполненно."));
}

}  // namespace

// Sets the same three outputs for each dish of a category and one type of eaters. A missing
// category or type stops the save with the focus on that row.
SaveCheck WriteCategoryOutputs(SaveRun& run) {
    if (run.text(FieldRole::DishCategory).isEmpty()) {
        ui::MsgBox(QStringLiteral("Необходимо обязательно заполнить категорию блюда."),
                   ui::Icon::Warning);
        return SaveStop{SaveFocus{run.state.fieldWith(FieldRole::DishCategory)}};
    }
    if (run.text(FieldRole::EaterType).isEmpty()) {
        ui::MsgBox(QStringLiteral("Необходимо обязательно заполнить тип довольствующихся."),
                   ui::Icon::Warning);
        return SaveStop{SaveFocus{run.state.fieldWith(FieldRole::EaterType)}};
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Внимание! Будут изменены выходы для всех блюд категории \"%1\" для типа "
                       "довольствующегося \"%2\". Отменить изменения невозможно! Продолжить?")
            .arg(run.state.textWith(FieldRole::DishCategory),
                 run.state.textWith(FieldRole::EaterType)),
        ui::Icon::Warning, ui::Buttons::YesNo);
    // Declining gives the same verdict as success: no output is changed and the save goes on.
    if (answer != ui::Answer::Yes) {
        return std::nullopt;
    }
    // Converted once, before the first dish is touched, so that a value the column refuses stops
    // the save before this step writes anything.
    const Value outputs[3] = {
        OutputValue(run, QStringLiteral("output1"), FieldRole::MainOutput),
        OutputValue(run, QStringLiteral("output2"), FieldRole::FirstExtraOutput),
        OutputValue(run, QStringLiteral("output3"), FieldRole::SecondExtraOutput)};
    const std::int32_t type = run.chosenId(FieldRole::EaterType);
    std::vector<std::int32_t> dishes;
    for (jet::Recordset rs = run.db.OpenRecordset(
             QStringLiteral("SELECT id from card_recipes where id_type_meal=?"),
             {Value(run.chosenId(FieldRole::DishCategory))});
         !rs.EOF_(); rs.MoveNext()) {
        dishes.push_back(rs.value(0).toInt());
    }
    for (const std::int32_t dish : dishes) {
        jet::Recordset rs = run.db.OpenRecordset(
            QStringLiteral("SELECT * from output where id_card_recipe=? and id_type_eating=?"),
            {Value(dish), Value(type)});
        // A dish without an output for this type gets a new row, which needs both ids; an existing
        // row keeps them and only its outputs are replaced.
        if (rs.EOF_()) {
            rs.AddNew();
            rs.setValue(QStringLiteral("id_card_recipe"), Value(dish));
            rs.setValue(QStringLiteral("id_type_eating"), Value(type));
        } else {
            rs.Edit();
        }
        rs.setValue(QStringLiteral("output1"), outputs[0]);
        rs.setValue(QStringLiteral("output2"), outputs[1]);
        rs.setValue(QStringLiteral("output3"), outputs[2]);
        rs.Update();
    }
    return std::nullopt;
}

// Writes the print options into the settings row and makes sure that a main currency exists. The
// currency check counts the stored rows, so it must follow the update of the card's own row.
void ClosingWrites(SaveRun& run) {
    const int mode = run.state.mode;
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        jet::Recordset rs = run.db.OpenRecordset(QStringLiteral("select * from inf where idlu=1"));
        if (!rs.EOF_()) {
            rs.Edit();
            // 1 stands for the chosen cards, 2 for a category, and 3 is written when neither is
            // checked. If both were checked, the chosen cards would win.
            rs.setValue(QStringLiteral("allPrint"),
                        Value(run.checked(FieldRole::PrintChosenCards)     ? 1
                              : run.checked(FieldRole::PrintCategoryCards) ? 2
                                                                           : 3));
            // The requirement's print card leaves these three columns as they are stored.
            if (mode == ref_mode::PrintParameters) {
                rs.setValue(QStringLiteral("vloj"),
                            Value(run.checked(FieldRole::NestedRecipes) ? 1 : 0));
                rs.setValue(QStringLiteral("genVloj"),
                            Value(run.checked(FieldRole::NestedTotal) ? 1 : 0));
                rs.setValue(QStringLiteral("out"),
                            Value(run.checked(FieldRole::PerHundredGrams) ? 1 : 2));
            }
            rs.Update();
        }
    }
    // If the save leaves no currency with a nonzero status, the one with IDVAL 1 becomes the main
    // one.
    if (mode == ref_mode::Currencies &&
        CountRecords(run.db, QStringLiteral("select * from valuta where status<>0")) == 0) {
        run.db.Execute(QStringLiteral("update valuta set status=-1 where IDVAL=1"));
    }
}

// Brings the plan of a saved menu type in line with it: first the conversion after a changed
// status, then the filling, from another menu or with empty days. Needs the saved id, so the row
// must be stored before.
void ConvertAndFillMenuType(SaveRun& run) {
    if (run.state.mode != ref_mode::MenuTypes) {
        return;
    }
    jet::Database& db = run.db;
    const std::int32_t menuType = run.savedId();
    // The types of eaters a copied plan menu needs open once the copy is committed.
    const EaterTypesOpener wantEaterTypes = [&run] { run.openEaterTypes = true; };
    if (run.menuStatusChanged) {
        ConvertPlanMenu(run, menuType);
    }
    if (run.state.copy) {
        // A copy's request names the type of menu copied.
        const std::int32_t source = run.state.request.recordId;
        const Value sourceName =
            LookupValue(db, QStringLiteral("select * from type_menu where id=?"),
                        {Value(source)}, QStringLiteral("tname"));
        const int sourceStatus =
            LookupValue(db, QStringLiteral("select * from type_menu where id=?"),
                        {Value(source)}, QStringLiteral("status"))
                .toInt();
        const int newStatus = LookupValue(db, QStringLiteral("select * from type_menu where id=?"),
                                          {Value(menuType)}, QStringLiteral("status"))
                                  .toInt();
        // The status decides whether plan rows are grouped by category or by meal, so the contents
        // are offered only between menus of the same status. With different ones the step ends
        // here, without creating days.
        if (sourceStatus != newStatus) {
            return;
        }
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral("Скопировать содержимое %1 (блюда, %2,дни) в новое план-меню?")
                .arg(sourceName.toString(), sourceStatus == 1 ? QStringLiteral("категории блюд")
                                                              : QStringLiteral("приемы пищи")),
            ui::Icon::Question, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes) {
            // A finished copy brings its own days. If the user declines or the copy returns false,
            // the days are created from the card's day count.
            if (CopyPlanMenuDays(db, source, menuType, wantEaterTypes)) {
                return;
            }
        }
        CreatePlanDays(db, menuType, PlanDayCount(run));
        return;
    }
    const bool newMenuType = run.state.request.context.newMenuType;
    if (run.state.isModified && newMenuType) {
        const QString name = LookupValue(db, QStringLiteral("select * from type_menu where id=?"),
                                         {Value(menuType)}, QStringLiteral("tname"))
                                 .toString();
        // The offer makes sense only if there is another menu type to copy from; the new one is
        // already stored and must not be counted.
        if (CountRecords(db, QStringLiteral("select * from type_menu where id<>") +
                                 QString::number(menuType)) > 0 &&
            ui::MsgBox(
                QStringLiteral("Заполнить новый план-меню \"%1\" содержимым другого плана-меню?")
                    .arg(name),
                ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
            const MenuTypeChooser& chooser = CurrentPlanMenuSourceChooser();
            // Wraps the installed chooser so that its dialog goes through the run's questions. The
            // wrapper is never empty itself, so the test below has to look at the chooser behind
            // it.
            const MenuTypeChooser asked = [&run,
                                           &chooser](const std::vector<ChoiceListItem>& offered) {
                return run.questions.Choose(chooser, offered);
            };
            if (chooser && CopyPlanMenu(db, menuType, asked, wantEaterTypes)) {
                return;
            }
        }
        CreatePlanDays(db, menuType, PlanDayCount(run));
        return;
    }
    // Covers a menu type that is neither a copy nor opened as new. A new one without changes gets
    // no days.
    if (!newMenuType) {
        CreatePlanDays(db, menuType, PlanDayCount(run));
    }
}

// Marks the save as confirmed and sets the value the opening list filters by. The values reach the
// card's result only when AfterCommit merges the hand-backs.
void HandBack(SaveRun& run) {
    const int mode = run.state.mode;
    run.handBacks.confirmed = true;
    // The row the reference list is filtered by.
    switch (mode) {
        case ref_mode::Norms:
            run.handBacks.filterValue = run.chosenId(FieldRole::EaterType);
            break;
        case ref_mode::PlanMenus:
        case ref_mode::PlanDays:
            run.handBacks.filterValue = run.chosenId(FieldRole::MenuType);
            break;
        case ref_mode::Products:
            run.handBacks.filterValue = run.chosenId(FieldRole::ProductGroup);
            break;
        case ref_mode::Outputs:
            run.handBacks.filterValue = run.chosenId(FieldRole::Dish);
            break;
        default:
            break;
    }
    if (mode == ref_mode::PlanMenus) {
        run.handBacks.masterRowId = run.chosenId(FieldRole::PlanDay);
    }
    // Later steps see an unmodified card, so whatever depends on the user's changes must already
    // be done.
    run.state.isModified = false;
}

// Gives a newly saved dish an output for each type of eaters; newDishSaved is set by
// StoreRowAndFollowUps, so it does nothing before that.
void NewDishOutputs(SaveRun& run) {
    if (!run.newDishSaved) {
        return;
    }
    ui::MsgBox(
        QStringLiteral("Вы добавили технологическую карту. Необходимо добавить выходы для каждого "
                       "типа довольствующихся."),
        ui::Icon::Information);
    double output = 0;
    if (!jet::ParseNumber(ui::InputBox(QStringLiteral("Введите выход блюда"),
                                       QStringLiteral("Выход блюда"), QStringLiteral("0")),
                          &output)) {
        // An answer that is not a number counts as 0, so the rows are added in any case and can be
        // edited later.
        output = 0;
    }
    // One statement adds a row per type of eaters. The first parameter is the dish and the second
    // its main output; both extra outputs start at 0. With three types and an output of 200, three
    // rows with 200, 0, 0 appear.
    run.db.Execute(
        QStringLiteral(
            "insert into output (id_card_recipe, id_type_eating, output1, output2, output3) "
            "select ?, id, ?, 0, 0 from type_eating"),
        {Value(run.savedId()), Value(output)});
}

// Opens the lists requested during the save, so the rows they show are already committed.
void OpenListsAfterCommit(SaveRun& run) {
    if (run.openEaterTypes) {
        OpenListWindow(ref_mode::EaterTypes);
    }
    if (!run.newDishSaved) {
        return;
    }
    // These shared values tell the lists which dish was saved, so they are set before the first
    // list opens. The category flag stays on until the recipes list has been opened and then gives
    // way to the row flag.
    SelectSavedDishCategory = true;
    SavedDishId = run.savedId();
    OpenListWindow(ref_mode::Outputs);
    ui::MsgBox(QStringLiteral(
                   "Для корректной работы программы необходимо добавить ингредиенты в справочник "
                   "\"Рецептуры\"."),
               ui::Icon::Information);
    OpenListWindow(ref_mode::Recipes);
    SelectSavedDishCategory = false;
    SelectSavedDishRow = true;
}

// Hands the card's search terms to the shared list search and starts it in the window the card was
// opened for. A card without a search text row does nothing.
void RunSearch(SaveRun& run) {
    CardField* sought = run.field(run.state.fieldWith(FieldRole::SearchText));
    if (sought == nullptr) {
        return;
    }
    const bool known =
        std::any_of(sought->items.begin(), sought->items.end(),
                    [&](const ChoiceListItem& item) { return item.text == sought->text; });
    if (!known) {
        // A new search text joins the choices of its field with id 0 and becomes the selected one:
        // with three items before, it gets index 3. A text already listed is not added twice.
        sought->items.push_back(ChoiceListItem{sought->text, 0});
        sought->listIndex = static_cast<int>(sought->items.size()) - 1;
    }
    ListSearch& search = ListSearching();
    // The search takes its settings by position: text, field, direction, all sections, whole word.
    // The two check boxes are passed as 1 or 0.
    search.setParameters({sought->text, run.chosenId(FieldRole::SearchField),
                          run.chosenId(FieldRole::SearchDirection),
                          run.checked(FieldRole::AllSections) ? 1 : 0,
                          run.checked(FieldRole::WholeWord) ? 1 : 0});
    // The window is recognised by its title and the first match is used. If none has the caption,
    // the settings are kept but no search starts.
    for (QWidget* window : LoadedWindows()) {
        if (window->windowTitle() != run.state.request.searchedCaption) {
            continue;
        }
        search.setWindow(window);
        window->show();
        search.findNext(window);
        return;
    }
}
