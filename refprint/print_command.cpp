/*
 * Turns the reference window's current mode into a printout. PrintReferenceList first sorts out
 * modes that only inform or have a printout elsewhere; the rest pass through questions whose
 * answers gather in a PrintContext, then through template, header lines, filling and saving.
 * RunWindowPrintout serves the printouts run by menu caption and passes them their input through
 * shared variables such as PrintRowIds and CurrentRecordId, which therefore have to be set before
 * RunMenuCommand. The workbook is created only after the last question, so a refusal leaves no
 * half-made sheet behind.
 */
#include "refprint/print_command.h"

#include <QComboBox>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/list_column_layout.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "common/sheet_helpers.h"
#include "common/table_registry.h"
#include "platform/sheet/workbook.h"
#include "reference/frm_sprav.h"
#include "refprint/dish_volume_sheet.h"
#include "refprint/print_save.h"
#include "refprint/print_templates.h"
#include "refprint/product_sheet.h"
#include "refprint/reference_sheet.h"
#include "refprint/season_loss_command.h"
#include "refprint/shell_hand_overs.h"

namespace {

const QString kEmptyList = QStringLiteral("Справочник пуст. Печать невозможна.");

void WarnEmpty() {
    ui::MsgBox(kEmptyList, ui::Icon::Warning);
}

void SetStatus(const QString& text) {
    CurrentMainWindowPort().SetStatusText(text);
}

// List, layout and the product line in row 2 all go by this one test. They have to agree, because
// rows read from one list and described by the other's layout would not match column for column.
bool IsPrintedFromDetail(int mode) {
    return mode == ref_mode::VitaminContents || mode == ref_mode::Replacements;
}

// Modes whose empty list is refused before anything else is asked.
bool RefusesEmptyList(int mode) {
    // DishVolumes is left out because its list can be empty for the chosen type while other types
    // still have rows; ChooseEaterTypes decides that later. PlanCosts has its own check in
    // PrintReferenceList, after the column question.
    switch (mode) {
        case ref_mode::DayMenus:
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
        case ref_mode::Stores:
        case ref_mode::PhysiologicalNorms:
        case ref_mode::EnergyDistribution:
        case ref_mode::FryingFats:
        case ref_mode::FryingEquipment:
        case ref_mode::Rooms:
        case ref_mode::Equipment:
        case ref_mode::FryingFatUse:
        case ref_mode::VitaminContents:
        case ref_mode::Replacements:
            return true;
        default:
            return false;
    }
}

// Narrower than IsDocumentJournal, which also takes in day menus. The four modes here skip the
// column question, while day menus still go through ChooseColumns.
bool IsStoreJournal(int mode) {
    return mode == ref_mode::Expenses || mode == ref_mode::Receipts ||
           mode == ref_mode::WriteOffs || mode == ref_mode::Orders;
}

std::vector<PrintedRow> ReadRows(const QTreeWidget* list) {
    std::vector<PrintedRow> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        PrintedRow row;
        row.selected = item->isSelected();
        // Every list column is taken, the sort and key columns included, so a cell keeps the index
        // its column has in the list.
        for (int c = 0; c < list->columnCount(); ++c) {
            row.cells.append(item->text(c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList Captions(const ListColumnLayout& layout) {
    QStringList captions;
    for (const ListColumn& column : layout) {
        captions.append(column.caption);
    }
    return captions;
}

QString ChosenFilterText(const frmSprav& window) {
    const QComboBox* filter = window.FilterCombo();
    // An index of -1 means nothing is chosen and gives an empty text.
    return filter->currentIndex() >= 0 ? filter->itemText(filter->currentIndex()) : QString();
}

// The column choice, or the plain question for a list of few columns; false ends the command.
bool ChooseColumns(int mode, const PrintModeEntry& entry, const ListColumnLayout& layout) {
    // The size counts each entry of the layout, not just those the user sees: four entries bring
    // the plain question, five bring the column choice. Day menus need the journal wording since
    // they are the one document journal that gets here. The default button is No, so pressing
    // Enter by habit prints nothing.
    if (layout.size() < 5) {
        const QString what = mode == ref_mode::DayMenus ? QStringLiteral("журнал документов ")
                                                        : QStringLiteral("справочник ");
        return ui::MsgBox(QStringLiteral("Печатать ") + what + entry.title + QStringLiteral("?"),
                          ui::Icon::Question, ui::Buttons::YesNo, {},
                          ui::DefaultButton::Second) == ui::Answer::Yes;
    }
    // RefKind is shared state and is set before ChoosePrintColumns is called. The second argument
    // differs by mode, so mode 12 would pass "12Spr" and no two modes share a key.
    RefKind = mode;
    if (!ChoosePrintColumns(Captions(layout), QString::number(mode) + QStringLiteral("Spr"))) {
        SetStatus(QStringLiteral("Печатная форма не создана."));
        return false;
    }
    return true;
}

QString SheetName(int mode) {
    if (mode == ref_mode::VitaminContents) {
        return QStringLiteral("Содержание витаминов");
    }
    // The removal of the colon changes the string in place, hence the copy: the shared caption
    // table stays as it was. The mode serves directly as the index, so a mode that gets this far
    // needs an entry in windowCaption.
    QString name = QString(ProgramTables().windowCaption[mode]).remove(QLatin1Char(':'));
    return CutSheetName(MakeSheetName(name, QString()));
}

// Fills rows 1 and 2 above the list. The cases that write row 2 cover different modes and cannot
// overwrite each other, while VitaminContents can get both its group in row 1 and its product in
// row 2. The leading apostrophe is the spreadsheet convention for marking a value as text.
void WriteHeaderLines(const frmSprav& window, sheet::Worksheet& ws, const PrintContext& context) {
    const int mode = context.entry.mode;
    const QString chosen = ChosenFilterText(window);
    if (mode == ref_mode::PlanCosts) {
        ws.Cells(2, 1).setValue(QStringLiteral("'") + chosen);
    }
    // The allGroups flag matters for Products alone; it keeps a group name off a sheet that covers
    // all groups, even though the filter still shows one.
    if ((mode == ref_mode::VitaminContents || (mode == ref_mode::Products && !context.allGroups)) &&
        !chosen.isEmpty()) {
        ws.Cells(1, 1).setValue(QStringLiteral("'Группа продуктов: ") + chosen);
    }
    if (IsDocumentJournal(mode)) {
        // The start has a two-digit year and the end a four-digit one: March 2024 gives "01.03.24
        // - 31.03.2024".
        ws.Cells(2, 1).setValue(
            QStringLiteral("'") + window.PeriodStart().toString(QStringLiteral("dd.MM.yy")) +
            QStringLiteral(" - ") + window.PeriodEnd().toString(QStringLiteral("dd.MM.yyyy")));
    }
    if (IsPrintedFromDetail(mode)) {
        const QTreeWidgetItem* row = window.MasterList()->currentItem();
        if (row != nullptr && row->isSelected()) {
            ws.Cells(2, 1).setValue(QStringLiteral("'Продукт: ") + row->text(1));
        }
    }
}

// Handed to printouts the program designs elsewhere; true when the mode was one of them.
bool DispatchOwnPrintout(frmSprav& window, int mode) {
    // The result says whether the mode belongs here, not whether anything was printed. A cancelled
    // question or an empty journal also returns true, which stops PrintReferenceList from going on
    // to print the plain list.
    switch (mode) {
        case ref_mode::TechCards: {
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Печатать Калькуляционную карточку в электронную таблицу? \"Да\" "
                               "- на 100 г, \"Нет\" - по выходам категорий довольствующихся, "
                               "\"Отмена\" - не печатать."),
                ui::Icon::Question, ui::Buttons::YesNoCancel);
            if (answer != ui::Answer::Cancel) {
                // SetIds has to come first: the branch of RunWindowPrintout for this caption
                // copies CurrentRecordId into PrintCellCardId and does not call SetIds itself.
                window.SetIds();
                RunWindowPrintout(window, QStringLiteral("Калькуляционная карточка"),
                                  answer == ui::Answer::Yes ? 0 : 1);
            }
            return true;
        }
        case ref_mode::VitaminJournal:
            if (window.MasterList()->topLevelItemCount() == 0) {
                WarnEmpty();
            } else if (ui::MsgBox(QStringLiteral("Печатать журнал витаминизации в электронную "
                                                 "таблицу?"),
                                  ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
                RunWindowPrintout(window, QStringLiteral("Журнал витаминизации"), 0);
            }
            return true;
        case ref_mode::Dishes:
        case ref_mode::Recipes:
            RunWindowPrintout(window, QStringLiteral("Технологические карты"),
                              window.TechCardEditionArgument());
            return true;
        case ref_mode::Norms:
            // The 0 is not what the printout receives; RunWindowPrintout replaces it with the
            // filter value for this caption.
            RunWindowPrintout(window, QStringLiteral("Нормы питания"), 0);
            return true;
        case ref_mode::Stock: {
            const ui::Answer answer = ui::MsgBox(
                QStringLiteral("Печатать журнал учета движения товаров на складе по выделенным "
                               "продуктам? \"Да\" - журнал учета товаров на складе, \"Нет\" - "
                               "остатки на выбранную дату, \"Отмена\" - не печатать."),
                ui::Icon::Question, ui::Buttons::YesNoCancel, {}, ui::DefaultButton::Second);
            if (answer == ui::Answer::Cancel) {
                return true;
            }
            // Both answers need the filter value, with 0 for no choice, and the start date; the
            // period is kept without an end. PrintRowIds is filled for the movement journal alone,
            // from the selected rows.
            InputChoiceId = window.FilterValue().value_or(0);
            KeepReportPeriod(window.PeriodStart(), std::nullopt);
            if (answer == ui::Answer::Yes) {
                PrintRowIds = ListRowIds(window.MasterList(), true);
                RunMenuCommand(QStringLiteral("Журнал учета движения товаров на складе"), 1);
            } else {
                RunMenuCommand(QStringLiteral("Остатки продуктов на выбранную дату"), 1);
            }
            return true;
        }
        default:
            return false;
    }
}

// Products: all groups or the chosen one; false ends the command.
bool ChooseProductGroups(const frmSprav& window, PrintContext& context) {
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Печатать справочник ") + context.entry.title +
            QStringLiteral(" по группам продуктов? \"Да\" - по всем, \"Нет\" - по выбранной, "
                           "\"Отмена\" - не печатать."),
        ui::Icon::Question, ui::Buttons::YesNoCancel, {}, ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel) {
        return false;
    }
    context.allGroups = answer == ui::Answer::Yes;
    // A missing filter value matters only for the single group. It has to be refused here, because
    // FillProductSheet takes an empty value as all groups and would print the whole list.
    if (!context.allGroups && !window.FilterValue()) {
        ui::MsgBox(QStringLiteral("Не выбрана группа продуктов."), ui::Icon::Warning);
        return false;
    }
    return true;
}

// Dish volumes: every type of eaters or the chosen one; false ends the command.
bool ChooseEaterTypes(const QTreeWidget* list, PrintContext& context) {
    // Counts the whole table rather than the shown list, which may be empty just for the chosen
    // type. With no rows for that type but some for others, printing all types goes ahead and
    // printing the chosen one is refused below.
    if (CountRecords(AppDatabase(), QStringLiteral("select * from sobblud")) == 0) {
        WarnEmpty();
        return false;
    }
    context.allEaterTypes =
        ui::MsgBox(QStringLiteral("Печатать суммарный объем по всем типам довольствующихся? "
                                  "\"Да\" - по всем, \"Нет\" - выбранный тип."),
                   ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    if (!context.allEaterTypes && list->topLevelItemCount() == 0) {
        WarnEmpty();
        return false;
    }
    return true;
}

std::vector<EaterTypeEntry> FilterEntries(const frmSprav& window) {
    std::vector<EaterTypeEntry> entries;
    const QComboBox* filter = window.FilterCombo();
    // The order of the filter's items becomes the order of the blocks on the sheet, and each
    // item's data serves as the id in the query for meals.
    for (int i = 0; i < filter->count(); ++i) {
        entries.push_back({filter->itemText(i), filter->itemData(i).toInt()});
    }
    return entries;
}

// Fills the sheet by the mode; returns the base name the printout is saved under.
QString FillSheet(frmSprav& window, sheet::Workbook& book, const PrintContext& context) {
    const int mode = context.entry.mode;
    QString baseName = PrintKind(mode) + context.entry.title;
    if (mode == ref_mode::Products) {
        // Products are read from the database, not from the window's rows, which is why
        // PrintReferenceList leaves context.rows empty for this mode. An empty group value asks
        // for all groups.
        FillProductSheet(
            AppDatabase(), book, context.allGroups ? std::nullopt : window.FilterValue(),
            [](int printed, int total) {
                SetStatus(QStringLiteral("Напечатан продукт ") + QString::number(printed) +
                          QStringLiteral(" из ") + QString::number(total));
            });
        // The file name tells the two printouts apart: "Справочник Продукты все" against
        // "Справочник Продукты по группе " and the group's name. The colon is taken out of the
        // group text before it becomes part of the name.
        return baseName + (context.allGroups
                               ? QStringLiteral(" все")
                               : QStringLiteral(" по группе ") +
                                     window.FilterCombo()->currentText().remove(u':'));
    }
    if (mode == ref_mode::DishVolumes) {
        WriteDishVolumeTitle(book);
        if (context.allEaterTypes) {
            FillDishVolumeBlocks(AppDatabase(), book, FilterEntries(window));
            return baseName;
        }
        // A single type does not return here: the title and type line are in place, and the rows
        // come from FillReferenceSheet below as for an ordinary list.
        WriteDishVolumeTypeLine(book, ChosenFilterText(window));
    }
    FillReferenceSheet(AppDatabase(), book, context);
    return baseName;
}

}  // namespace

std::vector<std::int32_t> ListRowIds(const QTreeWidget* list, bool selectedOnly) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Rows whose key is 0 or negative are passed over even when selected, so the result can be
        // shorter than the selection, or empty.
        if ((item->isSelected() || !selectedOnly) && frmSprav::RowId(item) > 0) {
            ids.push_back(frmSprav::RowId(item));
        }
    }
    return ids;
}

void RunWindowPrintout(frmSprav& window, const QString& caption, int argument) {
    // The caption acts as a key and has to match these literals exactly. Any other caption goes to
    // RunMenuCommand with the caller's argument and the shared variables as they stand.
    if (caption == QStringLiteral("Журнал витаминизации")) {
        KeepReportPeriod(window.PeriodStart(), window.PeriodEnd());
    } else if (caption == QStringLiteral("Нормы питания")) {
        argument = window.FilterValue().value_or(0);
    } else if (caption == QStringLiteral("Химический состав блюд")) {
        PrintRowIds = ListRowIds(window.MasterList(), false);
    } else if (caption == QStringLiteral("Технологические карты")) {
        // The selected card only.
        window.SetIds();
        // Cleared first so that ids from an earlier printout cannot slip in; without a current
        // record the list stays empty.
        PrintRowIds.clear();
        if (CurrentRecordId > 0) {
            PrintRowIds.push_back(CurrentRecordId);
        }
    } else if (caption == QStringLiteral("Калькуляционная карточка")) {
        // The card of the row SetIds took, where the plan menu hands over its cell's.
        PrintCellCardId = CurrentRecordId;
    }
    RunMenuCommand(caption, argument);
}

void PrintReferenceList(frmSprav& window) {
    const int mode = window.WindowMode();
    if (mode == ref_mode::RoomEquipment) {
        RunMenuCommand(QStringLiteral("Перечень тех.оборудования"));
        return;
    }
    if (mode == ref_mode::Requirements) {
        ui::MsgBox(QStringLiteral("Для того, чтобы распечатать меню-требование выберите "
                                  "необходимый документ и откройте его."),
                   ui::Icon::Information);
        return;
    }
    // Room equipment and requirements have returned by now, so for them the search card is left as
    // it is.
    CloseSearchCard();
    if (mode == ref_mode::Outputs) {
        ui::MsgBox(QStringLiteral("Данные печатаются из справочника \"Блюда\"."),
                   ui::Icon::Information);
        return;
    }
    if (DispatchOwnPrintout(window, mode)) {
        return;
    }

    if (mode == ref_mode::SeasonLosses) {
        PrintSeasonLosses(window);
        return;
    }

    const QTreeWidget* list = IsPrintedFromDetail(mode) ? window.DetailList() : window.MasterList();
    const ListColumnLayout& layout =
        IsPrintedFromDetail(mode) ? window.Layouts().detail : window.Layouts().master;
    // Comes before the questions, so the user is not asked about columns of a list that has
    // nothing to print.
    if (RefusesEmptyList(mode) && list->topLevelItemCount() == 0) {
        WarnEmpty();
        return;
    }
    PrintContext context;
    context.entry = PrintModeOf(mode);
    QString templateName = TemplateBaseName(mode);
    if (mode == ref_mode::Products) {
        if (!ChooseProductGroups(window, context)) {
            return;
        }
        // Products have two templates, so the name is complete only after the group question:
        // "Справочник Продукты (шаблон) все" or the same with "по выбранной группе". The template
        // is therefore confirmed in this branch, and the later confirmation leaves Products out.
        templateName +=
            context.allGroups ? QStringLiteral(" все") : QStringLiteral(" по выбранной группе");
        if (!ConfirmPrintTemplate(mode, templateName, &context.withoutTemplate)) {
            return;
        }
    } else if (!IsStoreJournal(mode) && !ChooseColumns(mode, context.entry, layout)) {
        return;
    }
    const QString progress = QStringLiteral("Идет создание печатной формы ") +
                             (IsDocumentJournal(mode) ? QStringLiteral("журнала документов.")
                                                      : QStringLiteral("справочника."));
    SetStatus(progress);
    if (mode == ref_mode::DishVolumes && !ChooseEaterTypes(list, context)) {
        return;
    }
    if (mode == ref_mode::PlanCosts && list->topLevelItemCount() == 0) {
        WarnEmpty();
        return;
    }
    if (mode != ref_mode::Products) {
        // The rows are copied with their selection marks before the sheet is filled, so the
        // filling works from the context and not from the live list. A layout of seven columns
        // gives lastColumn 6.
        context.rows = ReadRows(list);
        context.lastColumn = static_cast<int>(layout.size()) - 1;
        context.selectionCount = CountSelection(context.rows);
        if (!ConfirmPrintTemplate(mode, templateName, &context.withoutTemplate)) {
            return;
        }
    }

    sheet::Workbook book;
    // The template is opened before the sheet is named and the header lines are written, as those
    // go to the active sheet of whatever workbook results.
    OpenPrintTemplate(book, templateName);
    // Set again because OpenPrintTemplate puts its own text in the status line when the template
    // does not open.
    SetStatus(progress);
    sheet::Worksheet ws = book.ActiveSheet();
    ws.setName(SheetName(mode));
    WriteHeaderLines(window, ws, context);
    // FillSheet runs while the arguments are evaluated, so the sheet is full before SavePrintout
    // starts. Its return value supplies the file name.
    SavePrintout(book, FillSheet(window, book, context), PrintKindWord(mode));
}
