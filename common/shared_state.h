#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Program-wide values that windows hand to each other through the window opener and the
// choice lists. One window thread reads and writes them; the window that opens another, or
// fills a dependent list, sets them just before the call.

// --- Opening windows by mode ---

// The mode (0..70) of the window, card or dialog about to open.
inline int RefKind = 0;
// The row a card opens (0: a new row).
inline std::int32_t CurrentRecordId = 0;
// True: the card opens its row as a copy.
inline bool CopyRowFlag = false;
// The technology card the card editor (mode 54) opens.
inline std::int32_t CurrentCardId = 0;
// True: the stock (19) and receipts (24) lists open modally, to pick from.
inline bool PickFromListFlag = false;
// True: a window brought forward again is also repainted and reloads itself.
inline bool RefreshOnReopen = false;
// Set while the expense journal (44) is opened from an expense; cleared once it is open.
inline bool ExpenseFromJournalFlag = false;

// --- Context of the dependent choice lists ---

// A type of menu chosen in a parameter dialog or set by the caller.
inline std::int32_t InputChoiceId = 0;
// Dish category that limits the dish lists; -1: no limit.
inline std::int32_t ListMealTypeId = -1;
// Type of menu of the plan menu or document being edited.
inline std::int32_t ListMenuTypeId = 0;
// Technology card whose composition lines are listed.
inline std::int32_t ListCardId = 0;
// Mode of the list whose searchable fields are listed (-1: none).
inline int SavedRefKind = 0;
// Dish category chosen in a dialog.
inline std::int32_t InputMealTypeId = 0;
// Technology card chosen in the report parameter dialog (frmInput); -1: none.
inline std::int32_t InputCardId = -1;
// Day menu whose menu-requirements are listed.
inline std::int32_t RequirementDayMenuId = 0;

// --- Hand-overs of the reference window and the record card ---

// A technology card just saved by the record card: its id, then the request that the outputs
// window chooses its category, then the request that the recipes window selects its row.
inline std::int32_t SavedDishId = 0;
inline bool SelectSavedDishCategory = false;
inline bool SelectSavedDishRow = false;
// The calling window's current master row, handed to the record card and the detail routines.
inline std::int32_t CardFilterId = 0;
// Dish category and type of eaters of the outputs card (mode 51).
inline std::int32_t OutputCategoryId = 0;
inline std::int32_t OutputEaterTypeId = 0;
// Dish category handed to the technology-card editor, and written back by it.
inline std::int32_t CurrentCardCategoryId = 0;
// Product the product card editor opens (0: a new product) and the group it preselects;
// the card writes back the saved product and its group.
inline std::int32_t ProductCardId = 0;
inline std::int32_t ProductCardGroupId = 0;
// Type of menu of the plan menu to analyse; AnalysisMenuTypeKnown: it is already chosen.
inline std::int32_t CurrentMenuTypeId = 0;
inline bool AnalysisMenuTypeKnown = false;

// --- Record card: context a caller sets before it opens the card, and values handed back ---

// Value of the calling window's filter (an id; for technology cards a list position).
inline std::int32_t CardFilterValue = 0;
// Owner row of a new row (menu type of a plan-menu row, type of eaters of a day-menu row, ...).
inline std::int32_t CardOwnerId = 0;
// Master row selected in the calling window (dish of a recipe line, product, planned day).
inline std::int32_t CardMasterRowId = 0;
// Text of the fourth list column of the document row being edited (its unit or category).
inline QString CardRowText;
// Id from a hidden column of the document row being edited (the lot of an expense row).
inline std::int32_t CardRowRefId = 0;
// The technology-card editor opens the card for one of its rows: the dish cannot change.
inline bool CardFromTechEditor = false;
// A base vitamin is edited: only "Участвует в расчетах" may change.
inline bool BaseVitaminEdit = false;
// Menu types of the current day menu: "/"-separated items, each an id, "*" and more text.
inline QString DayMenuTypeList;
// Dates of the expense and write-off documents whose rows are opened.
inline QDate StoreDocumentDate;
inline QDate WriteOffDocumentDate;
// Dish category or meal of a new plan-menu row; -1 for none.
inline std::int32_t PlanMenuGroupId = -1;
// Product-group name of a new norm row, and of the norm row opened for editing.
inline QString CardGroupName;
inline QString EditedNormGroupName;
// Date that the date rows of a new stock lot take.
inline QDate NewLotDate;
// 0, or the field row of the print choice the caller wants ticked; the card resets it.
inline int PrintChoicePreset = 0;
// True: a stock lot is opened from the stock window (its long layout).
inline bool StockWindowLotFlag = false;
// How the type of menu being worked on groups its dishes: 1 by dish categories, 2 by meals.
inline int MenuTypeStatus = 0;
// The menu-requirement cell of modes 45 and 46: type of eaters (0 all), dish, meal (0 none),
// product and the working copy (idm1).
inline std::int32_t ReqEaterTypeId = 0;
inline std::int32_t ReqCardId = 0;
inline std::int32_t ReqMealId = 0;
inline std::int32_t ReqProductId = 0;
inline std::int32_t ReqWorkingId = 0;
// Set by the save when a product was replaced (read by the menu-requirement window).
inline bool ProductReplaced = false;

// --- Documents, day menus and plan menus ---

// The store document open in the store-document editor; the technology card open in its editor.
inline std::int32_t CurrentDocumentId = 0;
// The day menu being worked on.
inline std::int32_t DayMenuId = 0;
// Type of menu of the plan-menu or day-menu row the record card edits.
inline std::int32_t RowMenuTypeId = 0;
// True: the reference window opened the record card for a new type of menu.
inline bool NewMenuTypeFlag = false;
// The type of menu whose copy the record card saves (its days are copied too).
inline std::int32_t CopySourceMenuTypeId = 0;
// The row or document whose copy the editor opened by the copy command saves.
inline std::int32_t CopySourceId = 0;
// True: the order or receipt being opened was composed by the program.
inline bool DerivedDocumentFlag = false;
// Plan days of a new day menu as the text "T*D/T*D" read by the store-document editor.
inline QString PlanDayList;
// Mode of the window that opens the menu-requirement window (50 from the record operations).
inline int RequirementCallerKind = 0;
// Set from the user's confirmation of approval or expense in the menu-requirement window
// until the store-document editor or the lot-consumption recalculation clears it.
inline bool RequirementExpenseRunning = false;
// How the parents' menu of a day menu is printed: 0 with its calculation, -1 without. The last
// choice holds for the rest of the run.
inline int MenuPrintWithoutCalculation = 0;
// The technology-card editor was opened by the dish picker's "Новая карта", for the type of
// eaters chosen in the plan-menu window.
inline bool NewCardFromDishPicker = false;
inline std::int32_t PickerEaterTypeId = 0;
// The dish of the tablet cell the plan-menu printouts print for; the calculation card takes it.
inline std::int32_t PrintCellCardId = 0;
// The rows a printout prints, set by its caller right before it runs it: the store list's
// selected products, the dishes list's cards, the plan-menu list's cards of the day.
inline std::vector<std::int32_t> PrintRowIds;
