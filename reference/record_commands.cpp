// Adding, editing and copying a row of the reference window, and deriving documents.
#include "reference/record_commands.h"

#include <QComboBox>
#include <QTreeWidget>

#include "calc/plan_days.h"
#include "common/app_database.h"
#include "common/application_title.h"
#include "common/engine_error_text.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"
#include "reference/derived_documents.h"
#include "reference/frm_sprav.h"
#include "reference/list_choice_dialog.h"
#include "reference/record_seams.h"
#include "reference/reference_modes.h"
#include "reference/reference_seams.h"

using namespace record_rows;

namespace {

// Asked when the list of dishes itself is empty; a Yes opens the technological cards.
const QString kRecipesEmpty = QStringLiteral(
    "Список блюд пуст. Сначала заполните справочник \"Технологические карты\", после чего можно "
    "будет вводить рецептуры. Открыть справочник технологических карт?");
const QString kOutputsEmpty = QStringLiteral(
    "Список блюд пуст. Сначала заполните справочник \"Технологические карты\", после чего можно "
    "будет вводить выходы. Открыть справочник технологических карт?");
const QString kChooseRecipeDish =
    QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести рецептуру.");
const QString kChooseOutputDish =
    QStringLiteral("Сначала выберите блюдо, для которого необходимо ввести выход.");

// No is the default button, so pressing Enter at once never starts the action asked about.
// Everything but an explicit Yes counts as a refusal.
bool Ask(const QString& text) {
    return ui::MsgBox(text, ui::Icon::Warning, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

void Warn(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning);
}

// After the document editor closed, the order becomes executed when its receipt is still
// there and approved. A failed update is reported: otherwise the order would read open beside
// an approved receipt and could be received a second time.
void MarkOrderExecutedIfReceiptApproved(jet::Database& database, std::int32_t receipt,
                                        std::int32_t order) {
    try {
        jet::Recordset rs =
            database.OpenRecordset(QStringLiteral("select status from receipt where id=?"),
                                   {jet::Value(receipt)}, jet::RecordsetType::Snapshot);
        // No row means the receipt was deleted while the editor was open, and a false status means
        // it was left unapproved. In both cases the order stays open and can be received later.
        if (rs.EOF_() || !rs.value(QStringLiteral("status")).toBool()) {
            return;
        }
        rs.Close();
        // Only status1 changes; the approval in status is left alone. DeriveDocument reads status1
        // to refuse a second receipt.
        database.Execute(QStringLiteral("update orders set status1=-1 where id=?"),
                         {jet::Value(order)});
    } catch (const jet::Error& error) {
        Warn(QStringLiteral("Заказ не отмечен как выполненный. Ошибка: ") + EngineErrorText(error));
    }
}

// AddGeneral and CopyRecord take a result of 0 as "no row selected".
std::int32_t SelectedMasterId(frmSprav& window) {
    return HiddenId(SelectedRow(window.MasterList()));
}

// An absent choice and an item whose data is 0 both come back as 0, so callers cannot tell them
// apart.
std::int32_t FilterData(frmSprav& window) {
    return window.FilterValue().value_or(0);
}

// The record key sits in the last column of the tree. A row with an empty one is auxiliary, not a
// stored record. The tree is needed to find that column, so a row outside a tree counts as having
// no key.
bool HasHiddenId(const QTreeWidgetItem* row) {
    return row != nullptr && row->treeWidget() != nullptr &&
           !row->text(row->treeWidget()->columnCount() - 1).isEmpty();
}

// The question of modes 12, 8 and 31 when their filter's reference is empty.
QString ComposedQuestion(int mode) {
    // The sentence is assembled from five parts: the full statement of what is empty, the verb,
    // the reference's name as a title, what can be edited afterwards, and the same name in the
    // genitive for the closing question. A new mode must keep these grammatical forms.
    struct Pieces {
        const char *a, *b, *c, *d, *e;
    };
    Pieces p{};
    switch (mode) {
        case ref_mode::Products:
            p = {"Справочник групп продуктов пуст.", "заполните", "Группы продуктов",
                 "справочник продуктов", "групп продуктов"};
            break;
        case ref_mode::Norms:
            p = {"Справочник типов довольствующихся пуст или все типы не стоят на довольствии.",
                 "заполните и/или измените", "Типы довольствующихся", "нормы питания",
                 "типов довольствующихся"};
            break;
        // Any mode other than the two above gets the menu type wording. AddGeneral calls this only
        // for Products, Norms and PlanDays, so in practice this is the text of the plan days.
        default:
            p = {"Справочник типов меню пуст.", "заполните", "Типы меню",
                 "справочник плановых дней", "типов меню"};
            break;
    }
    return QString::fromUtf8(p.a) + QStringLiteral(" Сначала ") + QString::fromUtf8(p.b) +
           QStringLiteral(" справочник \"") + QString::fromUtf8(p.c) +
           QStringLiteral("\", после чего можно будет создавать и/или редактировать ") +
           QString::fromUtf8(p.d) + QStringLiteral(". Открыть справочник ") +
           QString::fromUtf8(p.e) + QLatin1Char('?');
}

// The group text of a new norm: the second column of the selected row or of the nearest row
// above that has one.
void PresetNormGroup(frmSprav& window) {
    QTreeWidget* master = window.MasterList();
    QTreeWidgetItem* row = SelectedRow(master);
    if (row == nullptr) {
        return;
    }
    // The norms list writes a group's name only on the first row of the group, so the search has
    // to climb. With row 6 selected, rows 6 and 5 empty in that column and a name on row 4, the
    // name of row 4 is used.
    for (int i = master->indexOfTopLevelItem(row); i >= 0; --i) {
        const QString text = master->topLevelItem(i)->text(1);
        if (!text.isEmpty()) {
            CardContext.normGroupName = text;
            return;
        }
    }
}

// A requirement is always made from an existing day menu, so that menu is picked before the editor
// opens.
void AddRequirement(frmSprav& window) {
    CurrentRecordId = 0;
    const std::vector<ChoiceListItem> dayMenus = ChoiceListItems(39);
    if (dayMenus.empty()) {
        Warn(QStringLiteral("Нет документов меню на день. Создание меню-требования невозможно."));
        return;
    }
    // Cancelling the dialog ends quietly, while confirming it without a choice is answered with a
    // warning. The other choice dialog in AddReceipt is handled the same way.
    const ListChoice choice = ListChoiceDialog(&window, kApplicationTitle,
                                               QStringLiteral("Выберите меню на день:"), dayMenus,
                                               false, 1);
    if (choice.outcome == ListChoice::Outcome::NotConfirmed) {
        return;
    }
    if (choice.outcome == ListChoice::Outcome::NoChoice) {
        Warn(QStringLiteral("Не был выбран план-меню. Меню на день не создано."));
        return;
    }
    // The editor gets the day menu through this shared variable, so it must be set before the
    // call. EditRecord fills it from menutm for an existing requirement.
    RequirementDayMenuId = choice.id;
    OpenRecordEditor(window, window.MasterList());
}

// Whether to fill the menu is asked before the days are picked, but the answer matters only
// afterwards: No opens the editor on a new menu with the chosen days as text, Yes first creates
// the menu from the plan and then opens the editor on it.
void AddDayMenu(frmSprav& window) {
    const bool fill = Ask(QStringLiteral("Заполнить меню из плана-меню?"));
    const RecordSeams& seams = ReferenceRecordSeams();
    DialogConfirmed = 0;
    if (!seams.ShowDayMenuDialog) {
        return;
    }
    // No value ends the command without a message, while an empty list of days gets the warning
    // below.
    const std::optional<std::vector<PlanDayPair>> chosen = seams.ShowDayMenuDialog(&window);
    if (!chosen) {
        return;
    }
    const std::vector<PlanDayPair>& chosenDays = *chosen;
    if (chosenDays.empty()) {
        Warn(QStringLiteral("Не были выбраны план-меню. Меню на день не создано."));
        return;
    }
    MainWindowPort& port = CurrentMainWindowPort();
    CurrentRecordId = 0;
    PlanDayList.clear();
    port.SetStatusText(QStringLiteral("Идет заполнение меню на день..."));
    // When several days were chosen, the last pair decides the menu type and the day handed on in
    // shared state. The check above guarantees that back() has an element.
    SelectedMenuTypeId = chosenDays.back().first;
    InputChoiceId = chosenDays.back().second;
    if (!fill) {
        PlanDayList = PlanDayListText(chosenDays);
        const QString first = PlanDayList.section(QLatin1Char('*'), 0, 0);
        // The text before the first "*" is taken as a type_menu id, so a list starting with "3*"
        // takes the status of menu type 3. Only this first type is looked up; an empty list gives
        // 2.
        MenuTypeStatus = PlanDayList.isEmpty()
                             ? 2
                             : LookupValue(AppDatabase(),
                                           QStringLiteral("select * from type_menu where id=?"),
                                           {jet::Value(first.toInt())}, QStringLiteral("status"))
                                   .toInt();
        // Zero in both ids tells that no stored day menu or document stands behind the editor yet.
        CurrentRecordId = 0;
        CurrentDocumentId = 0;
        // The editor waits for the user: the status tells the filling is over before it shows.
        port.SetStatusText(QStringLiteral("Готово"));
        OpenRecordEditor(window, window.MasterList());
        return;
    }
    DayMenuFill made;
    try {
        // Both kinds of failure leave CurrentRecordId at 0 and return before the editor opens. The
        // two handlers differ because mixed grouping is a matter of the user's choice and needs
        // its own explanation, while an engine error is shown with its description.
        made = FillDayMenuFromPlan(AppDatabase(), chosenDays);
    } catch (const MixedPlanGrouping&) {
        // The status text is cleared before the message box, which waits for the user; otherwise
        // the window would go on saying that the menu is being filled.
        port.SetStatusText(QString());
        Warn(QStringLiteral("Выбранные план-меню формируются по-разному (по категориям блюд и по "
                            "приемам пищи). Меню на день не создано."));
        return;
    } catch (const jet::Error& error) {
        port.SetStatusText(QString());
        Warn(QStringLiteral("Меню на день не создано: ") + error.description());
        return;
    }
    CurrentRecordId = made.dayMenuId;
    // Skipped dishes do not undo the menu: it is kept, the user is told which dishes are not in
    // it, and the editor opens as usual.
    if (!made.skippedDishes.isEmpty()) {
        ui::MsgBox(SkippedDishesMessage(made.skippedDishes), ui::Icon::Information);
    }
    window.ref();
    port.SetStatusText(QStringLiteral("Готово"));
    OpenRecordEditor(window, window.MasterList());
}

// A receipt is either derived from an open order or started empty. Refusing the question about
// orders leads to the empty one, but leaving the choice of an order ends the command.
void AddReceipt(frmSprav& window) {
    jet::Database& database = AppDatabase();
    // The count comes first, so that the question is not put when there is no order to receive.
    if (CountOpenOrders(database) > 0 &&
        Ask(QStringLiteral("Выполнить приход по заказу?"))) {
        // Checked before anything is built: BuildReceiptFromOrder leaves a receipt in the
        // database, and without an editor the user would never get to see it.
        if (!ReferenceRecordSeams().ShowDocumentEditor) {
            return;
        }
        const std::vector<ChoiceListItem> orders = ChoiceListItems(17);
        if (orders.empty()) {
            Warn(QStringLiteral("Нет невыполненных заказов. Выбор заказа для прихода невозможен."));
            return;
        }
        const ListChoice choice = ListChoiceDialog(&window, QStringLiteral("Приход по заказу"),
                                                   QStringLiteral("Выберите невыполненный заказ:"),
                                                   orders, false, 2);
        if (choice.outcome == ListChoice::Outcome::NotConfirmed) {
            return;
        }
        if (choice.outcome == ListChoice::Outcome::NoChoice) {
            Warn(QStringLiteral(
                "Не был выбран невыполненный заказ. Приход по заказу не выполнен."));
            return;
        }
        // The editor recomputes the sum of a receipt the program composed; the order becomes
        // executed only when the receipt is still there and approved after the editor closed.
        // The editor leaves CurrentRecordId on the line it edited last: the receipt is kept here.
        std::int32_t receipt = 0;
        try {
            receipt = BuildReceiptFromOrder(database, choice.id);
        } catch (const jet::Error& error) {
            Warn(QStringLiteral("Приход по заказу не выполнен: ") + error.description());
            return;
        }
        // Both ids point at the new receipt before the editor opens, unlike the empty receipt
        // below, which starts with both at 0.
        CurrentRecordId = receipt;
        CurrentDocumentId = receipt;
        // The flag marks a receipt composed by the program and holds only while the editor is
        // open. Left set, it would make the next receipt typed by hand look derived.
        DerivedDocumentFlag = true;
        OpenRecordEditor(window, window.MasterList());
        DerivedDocumentFlag = false;
        MarkOrderExecutedIfReceiptApproved(database, receipt, choice.id);
        window.ref();
        return;
    }
    CurrentDocumentId = 0;
    CurrentRecordId = 0;
    OpenRecordEditor(window, window.MasterList());
}

// Recipes (4) and outputs (5) without a selected dish.
void NoDishChosen(frmSprav& window, const QString& question, const QString& warning) {
    // An empty master list means there is no dish to select, so the user is offered the reference
    // that supplies them. With dishes in the list a reminder to select one is enough.
    if (window.MasterList()->topLevelItemCount() == 0) {
        if (Ask(question)) {
            OpenPrerequisite(window, ref_mode::TechCards);
        }
    } else {
        Warn(warning);
    }
}

// Handles the modes without an add procedure of their own. The parent of the new record travels in
// shared variables, and which one depends on the mode: recipes and vitamin contents pass it in
// CardMasterRowId, outputs and the filtered lists in CardFilterId. Modes that add to the detail
// list hand that list to the editor, the others the master list.
void AddGeneral(frmSprav& window) {
    const int mode = window.WindowMode();
    // These variables outlive each command, so they are cleared before the switch. Each case then
    // sets just what its editor needs, and nothing from an earlier row can be taken for the new
    // record's parent.
    CurrentRecordId = 0;
    CopyRowFlag = false;
    CardFilterId = 0;
    CardMasterRowId = 0;
    QTreeWidget* master = window.MasterList();
    QComboBox* filter = window.FilterCombo();
    switch (mode) {
        case ref_mode::VitaminContents: {
            CardMasterRowId = SelectedMasterId(window);
            // The checks follow the chain of references: without groups there can be no products,
            // and without products no vitamin contents. The user is sent to the first one that is
            // missing.
            if (filter->count() == 0) {
                if (Ask(QStringLiteral(
                        "Списки групп продуктов и продуктов пусты. Сначала заполните справочник "
                        "\"Группы продуктов\", затем справочник \"Продукты\", после чего "
                        "возможно заполнение справочника \"Содержание витаминов\". Открыть "
                        "справочник \"Группы продуктов\"?"))) {
                    OpenPrerequisite(window, ref_mode::ProductGroups);
                }
                return;
            }
            if (CardMasterRowId == 0) {
                // An empty list under an existing group means that this group has no products; a
                // filled list means that the user has not selected one. Only the first case offers
                // to open another reference.
                if (master->topLevelItemCount() == 0) {
                    if (Ask(QStringLiteral("Список продуктов для группы продуктов \"") +
                            filter->currentText() +
                            QStringLiteral("\" пуст. Сначала заполните справочник \"Продукты\", "
                                           "после чего возможно заполнение справочника "
                                           "\"Содержание витаминов\". Открыть справочник "
                                           "продуктов?"))) {
                        OpenPrerequisite(window, ref_mode::Products);
                    }
                } else {
                    Warn(QStringLiteral("Сначала выберите продукт, для которого необходимо ввести "
                                        "содержание витаминов."));
                }
                return;
            }
            OpenRecordEditor(window, window.DetailList());
            return;
        }
        case ref_mode::Recipes:
            CardMasterRowId = SelectedMasterId(window);
            if (CardMasterRowId == 0) {
                NoDishChosen(window, kRecipesEmpty, kChooseRecipeDish);
                return;
            }
            OpenRecordEditor(window, window.DetailList());
            return;
        case ref_mode::Outputs:
            // Here the dish goes into CardFilterId, not into CardMasterRowId as for recipes.
            // Swapping them would leave the output without its dish.
            CardFilterId = SelectedMasterId(window);
            if (CardFilterId == 0) {
                NoDishChosen(window, kOutputsEmpty, kChooseOutputDish);
                return;
            }
            OpenRecordEditor(window, window.DetailList());
            return;
        // No check stops this mode: the editor opens even when the store or the product is 0. The
        // start of the period is offered as the date of the new lot, the same date the balance is
        // computed for.
        case ref_mode::Stock:
            CardFilterId = FilterData(window);
            CardMasterRowId = SelectedMasterId(window);
            CardContext.newLotDate = window.PeriodStart();
            OpenRecordEditor(window, window.DetailList());
            return;
        case ref_mode::Products:
        case ref_mode::Norms:
        case ref_mode::PlanDays:
            CardFilterId = FilterData(window);
            if (CardFilterId == 0) {
                // The question appears only when the filter has no items at all. With items
                // present but none chosen, the command ends without a message.
                if (filter->count() == 0 && Ask(ComposedQuestion(mode))) {
                    // Each of the three lists depends on a different reference: products on their
                    // groups, norms on the eater types, plan days on the menu types. The choice
                    // must agree with the wording from ComposedQuestion.
                    OpenPrerequisite(window, mode == ref_mode::Products ? ref_mode::ProductGroups
                                             : mode == ref_mode::Norms  ? ref_mode::EaterTypes
                                                                        : ref_mode::MenuTypes);
                }
                return;
            }
            // Done after the filter check, so the group name is set only when the editor is really
            // about to open.
            if (mode == ref_mode::Norms) {
                PresetNormGroup(window);
            }
            OpenRecordEditor(window, master);
            return;
        case ref_mode::Dishes:
            // Zero stands for a new card; EditRecord and CopyRecord put the selected card's id
            // here instead.
            CurrentCardId = 0;
            OpenRecordEditor(window, master);
            return;
        default:
            OpenRecordEditor(window, master);
            return;
    }
}

}  // namespace

// Sends the modes with their own add procedure there and everything else to AddGeneral. Plan days
// and menu types do some work of their own first and may still end in AddGeneral.
void AddRecord(frmSprav& window) {
    const int mode = window.WindowMode();
    if (mode == ref_mode::Requirements) {
        AddRequirement(window);
        return;
    }
    if (mode == ref_mode::PlanDays) {
        // A chosen menu type first gets its days created in one go. If CreatePlanDays returns
        // false, control falls through to AddGeneral and the editor opens for a single day; an
        // engine error stops the command instead.
        if (const auto menuType = window.FilterValue(); menuType && *menuType > 0) {
            bool created = false;
            try {
                created = CreatePlanDays(AppDatabase(), *menuType, 0);
            } catch (const jet::Error& error) {
                Warn(QStringLiteral("Плановые дни не созданы: ") + error.description());
                return;
            }
            if (created) {
                window.ref();
                return;
            }
        }
    }
    if (mode == ref_mode::MenuTypes) {
        // There is no return here: the flag only prepares the context, and the editor is opened by
        // AddGeneral.
        CardContext.newMenuType = true;
    }
    if (mode == ref_mode::DayMenus) {
        AddDayMenu(window);
        return;
    }
    if (mode == ref_mode::Receipts) {
        AddReceipt(window);
        return;
    }
    AddGeneral(window);
}

// Clears the shared ids, then fills those the mode's editor reads. Outside Dishes the editor opens
// only when the selected row has a key above 0, so an empty list or a missing selection does
// nothing.
void EditRecord(frmSprav& window, QTreeWidget* list) {
    const int mode = window.WindowMode();
    CardFilterValue = 0;
    CardFilterId = 0;
    CardMasterRowId = 0;
    CurrentRecordId = 0;
    QTreeWidgetItem* row = SelectedRow(list);
    if (mode == ref_mode::Dishes) {
        // Without a selected card nothing opens.
        if (row == nullptr) {
            return;
        }
        // A dish is edited as a card: its id goes into CurrentCardId, the filter's choice becomes
        // the category, and RefKind is switched to the card editor before the window opens.
        CurrentCardId = HiddenId(row);
        CurrentCardCategoryId = FilterData(window);
        RefKind = ref_mode::CardEditor;
        CopyRowFlag = false;
        OpenRecordEditor(window, list);
        return;
    }
    // The outputs list also contains rows without a key. They match no record, so they are refused
    // with an explanation rather than ignored.
    if (mode == ref_mode::Outputs && list != nullptr && list->currentItem() != nullptr &&
        !HasHiddenId(list->currentItem())) {
        ui::MsgBox(QStringLiteral("Выбранную строку невозможно отредактировать, она является "
                                  "вспомогательной."),
                   ui::Icon::Information);
        return;
    }
    if (list != nullptr && list->topLevelItemCount() > 0) {
        CurrentRecordId = HiddenId(row);
        const QString text = row != nullptr ? row->text(1) : QString();
        // Units 1 and 2 are the base units and cannot be edited at all, unlike the base vitamins
        // below, whose editor still opens.
        if (mode == ref_mode::Units && (CurrentRecordId == 1 || CurrentRecordId == 2)) {
            Warn(QStringLiteral("Невозможно редактировать базовую единицу измерения \"") + text +
                 QStringLiteral("\"!"));
            return;
        }
        // For ids 1 to 6 the warning does not end the command. The editor opens with baseVitamin
        // set, which tells it that just one field may be changed; id 7 opens without the warning.
        if (mode == ref_mode::Vitamins && CurrentRecordId >= 1 && CurrentRecordId <= 6) {
            Warn(QStringLiteral("У базового витамина/минерала \"") + text +
                 QStringLiteral("\" возможно отредактировать только поле \"Участвует в "
                                "расчетах\"!"));
            CardContext.baseVitamin = true;
        }
        if (mode == ref_mode::Requirements) {
            // The day menu of a requirement is kept in the link table, so it is looked up by the
            // requirement's key before the editor needs it.
            RequirementDayMenuId =
                LookupValue(AppDatabase(), QStringLiteral("select * from menutm where idm=?"),
                            {jet::Value(CurrentRecordId)}, QStringLiteral("id_day_menu"))
                    .toInt();
        }
        if (mode == ref_mode::VitaminContents) {
            // The edited row belongs to the detail list, so the product it describes has to be
            // taken from the master list.
            CardMasterRowId = SelectedMasterId(window);
        }
        if (CurrentRecordId > 0) {
            if (mode == ref_mode::DayMenus) {
                SelectedMenuTypeId =
                    LookupValue(AppDatabase(), QStringLiteral("select * from day_menu where id=?"),
                                {jet::Value(CurrentRecordId)}, QStringLiteral("id_type_menu"))
                        .toInt();
            }
            CopyRowFlag = false;
            OpenRecordEditor(window, list);
        }
    }
    // Cleared after the editor has closed. Otherwise a base vitamin, say id 3, would leave the
    // restriction in force for the next one edited.
    CardContext.baseVitamin = false;
}

// Opens the same editors as editing does, but with CopyRowFlag set, so that the selected row
// serves as the pattern for a new record.
void CopyRecord(frmSprav& window, QTreeWidget* list) {
    const int mode = window.WindowMode();
    QTreeWidgetItem* row = SelectedRow(list);
    // Technological cards are copied through the card editor as well, although EditRecord takes
    // this route only for Dishes.
    if (mode == ref_mode::Dishes || mode == ref_mode::TechCards) {
        if (row == nullptr) {
            return;
        }
        CurrentCardId = HiddenId(row);
        CurrentCardCategoryId = FilterData(window);
        RefKind = ref_mode::CardEditor;
        CopyRowFlag = true;
        OpenRecordEditor(window, list);
        return;
    }
    if (mode == ref_mode::Recipes) {
        CopyRowFlag = true;
        // What is copied belongs to the selected dish, so the id comes from the master list and
        // the editor gets the detail list, whichever list was passed in.
        CardMasterRowId = SelectedMasterId(window);
        if (CardMasterRowId != 0) {
            OpenRecordEditor(window, window.DetailList());
        } else {
            NoDishChosen(window, kRecipesEmpty, kChooseRecipeDish);
        }
        return;
    }
    if (mode == ref_mode::Outputs) {
        if (list != nullptr && list->currentItem() != nullptr && !HasHiddenId(list->currentItem())) {
            ui::MsgBox(QStringLiteral("Выбранную строку невозможно скопировать, она является "
                                      "вспомогательной."),
                       ui::Icon::Information);
            return;
        }
        // In this branch CardFilterId holds the key of the output row being copied, whereas
        // AddGeneral puts the dish there. CopyRowFlag tells the two meanings apart.
        CardFilterId = HiddenId(SelectedRow(window.DetailList()));
        if (CardFilterId != 0) {
            CopyRowFlag = true;
            CurrentRecordId = CardFilterId;
            OpenRecordEditor(window, window.DetailList());
        } else {
            NoDishChosen(window, kOutputsEmpty, kChooseOutputDish);
        }
        return;
    }
    if (mode == ref_mode::EaterTypes) {
        // For this mode the variable carries the id of an eater type, despite its name.
        SelectedMenuTypeId = HiddenId(row);
    }
    CardFilterValue = 0;
    CardFilterId = 0;
    CurrentRecordId = 0;
    CardMasterRowId = 0;
    ::CopySourceId = 0;
    if (list != nullptr && list->topLevelItemCount() > 0) {
        CurrentRecordId = HiddenId(row);
    }
    // Without a key there is nothing to copy and no editor opens. CopySourceId keeps the
    // original's key apart from CurrentRecordId.
    if (CurrentRecordId > 0) {
        CopyRowFlag = true;
        ::CopySourceId = CurrentRecordId;
        if (mode == ref_mode::DayMenus) {
            // The copy needs the menu type of the original day menu, which is read from the stored
            // record, as EditRecord does.
            SelectedMenuTypeId =
                LookupValue(AppDatabase(), QStringLiteral("select * from day_menu where id=?"),
                            {jet::Value(CurrentRecordId)}, QStringLiteral("id_type_menu"))
                    .toInt();
        }
        OpenRecordEditor(window, list);
    }
}

// Makes the follow-up document of the selected row: a requirement from a day menu, a receipt from
// an order. Other modes get no further than the check for an empty list.
void DeriveDocument(frmSprav& window) {
    QTreeWidget* master = window.MasterList();
    if (master->topLevelItemCount() == 0) {
        Warn(QStringLiteral(
            "Нет документов для выполнения данной функции. Сначала выберите документ."));
        return;
    }
    jet::Database& database = AppDatabase();
    const std::int32_t document = SelectedMasterId(window);
    const int mode = window.WindowMode();
    if (mode == ref_mode::DayMenus) {
        OfferExpiredWriteOff(window, mode, false);
        // Adds up the eaters over all points of the menu, so points with 10 and 15 give 25. One
        // point with eaters is enough to go on; a total of 0 stops here, before a requirement is
        // computed.
        const double eaters =
            LookupValue(database,
                        QStringLiteral("select sum(quantity) as q from day_menu_point as d, "
                                       "quantity_eating as q where q.id_day_menu_point=d.id and "
                                       "d.id_day_menu=?"),
                        {jet::Value(document)}, QStringLiteral("q"))
                .toDouble();
        if (eaters == 0) {
            Warn(QStringLiteral("Сначала введите количество питающихся."));
            return;
        }
        // The day menu counts as used once its requirement is computed or loaded and shown.
        if (OpenDayMenuRequirement(&window, document, 0)) {
            // A failure to mark the menu is logged and does not interrupt the command, so the mode
            // is still restored and the list renewed below.
            SkipAndLogErrors([&] {
                database.Execute(QStringLiteral("update day_menu set status=0 where id=?"),
                                 {jet::Value(document)});
            });
        }
        // The window goes back to the mode it had on entry, whatever was opened in between.
        RefKind = mode;
        window.SetWindowMode(mode);
        window.ref();
        return;
    }
    if (mode != ref_mode::Orders) {
        return;
    }
    RefKind = ref_mode::Receipts;
    jet::Recordset order;
    SkipAndLogErrors([&] {
        order = database.OpenRecordset(QStringLiteral("select * from orders where id=?"),
                                       {jet::Value(document)}, jet::RecordsetType::Snapshot);
    });
    // An error while opening is only logged above, which leaves the recordset closed. That has to
    // be tested before EOF_ is asked.
    if (!order.isOpen() || order.EOF_()) {
        return;
    }
    // Both states are read into locals because the recordset is closed before the messages are
    // shown.
    const bool approved = order.value(QStringLiteral("status")).toBool();
    const bool executed = order.value(QStringLiteral("status1")).toBool();
    order.Close();
    // An order must be approved and not yet executed. The approval is tested first, so a draft
    // order gets that message whatever its status1 says.
    if (!approved) {
        ui::MsgBox(QStringLiteral("Выбранный документ заказа не утвержден. Сначала утвердите "
                                  "документ."),
                   ui::Icon::Information);
        return;
    }
    if (executed) {
        ui::MsgBox(QStringLiteral("По выбранному заказу уже был введен документ прихода."),
                   ui::Icon::Information);
        return;
    }
    const RecordSeams& seams = ReferenceRecordSeams();
    // Tested before the receipt is built, as in AddReceipt, so that no receipt is stored without
    // an editor to show it.
    if (!seams.ShowDocumentEditor) {
        return;
    }
    // The editor leaves CurrentRecordId on the line it edited last: the receipt is kept here.
    std::int32_t receipt = 0;
    try {
        receipt = BuildReceiptFromOrder(database, document);
    } catch (const jet::Error& error) {
        Warn(QStringLiteral("Приход по заказу не выполнен: ") + error.description());
        return;
    }
    CurrentRecordId = receipt;
    CurrentDocumentId = receipt;
    DerivedDocumentFlag = true;
    DialogConfirmed = 0;
    // The document editor is called directly here, not through OpenRecordEditor, since the window
    // is still showing orders while a receipt is being edited.
    seams.ShowDocumentEditor(&window);
    // Runs after the editor has closed, because only then is it known whether the receipt was
    // approved. It uses the local receipt and order ids, not the shared ones.
    MarkOrderExecutedIfReceiptApproved(database, receipt, document);
    DerivedDocumentFlag = false;
    RefKind = mode;
    window.SetWindowMode(mode);
    window.ref();
}

// The reference window reaches these commands through its seam table, so this has to run before
// the window's commands are used. The table is taken by reference; filling a copy would have no
// effect.
void RegisterRecordCommands() {
    ReferenceSeams& seams = ReferenceWindowSeams();
    seams.AddRecord = AddRecord;
    seams.EditRecord = EditRecord;
    seams.CopyRecord = CopyRecord;
    seams.OpenRecordEditor = OpenRecordEditor;
    seams.CopyReplacementsToProduct = CopyReplacementsToProduct;
    seams.CopyOutputsToEaterType = CopyOutputsToEaterType;
    seams.CopySeasonLossesToProduct = CopySeasonLossesToProduct;
    seams.CopyPlanDayOrRecipe = CopyPlanDayOrRecipe;
    seams.CopyNormsToEaterType = CopyNormsToEaterType;
    seams.MoveRowUpDown = MoveRowUpDown;
    seams.DeriveDocument = DeriveDocument;
}
