#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/record_card_context.h"

// Program-wide values that windows hand to each other through the window opener. One window
// thread reads and writes them; the window that opens another sets them just before the call.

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

// --- Choices one window hands to another ---

// A type of menu chosen in a parameter dialog or set by the caller.
inline std::int32_t InputChoiceId = 0;
// Mode of the list the search card searches (-1: none): set by the main window's search
// command, read by the search card's opening and the list search.
inline int SavedRefKind = 0;
// Dish category and technology card chosen in the report parameter dialog (frmInput) for the
// recipe copy (-1: no card).
inline std::int32_t InputMealTypeId = 0;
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
// What the window opening the card by its menu command knows of the row (its texts, the
// preselections of a new row, the menu-requirement cell). The card's opening takes it into its
// request and empties it, so a value one window set never reaches a card another opens.
inline RecordCardContext CardContext;
// How the type of menu being worked on groups its dishes: 1 by dish categories, 2 by meals.
inline int MenuTypeStatus = 0;
// Set by the save when a product was replaced (read by the menu-requirement window).
inline bool ProductReplaced = false;

// --- Documents, day menus and plan menus ---

// The store document open in the store-document editor; the technology card open in its editor.
inline std::int32_t CurrentDocumentId = 0;
// Type of menu of the plan-menu or day-menu row the record card edits.
inline std::int32_t RowMenuTypeId = 0;
// The row or document whose copy the editor opened by the copy command saves.
inline std::int32_t CopySourceId = 0;
// True: the order or receipt being opened was composed by the program.
inline bool DerivedDocumentFlag = false;
// Plan days of a new day menu as the text "T*D/T*D" read by the store-document editor.
inline QString PlanDayList;
// Mode of the window that opens the menu-requirement window (50 from the record operations).
inline int RequirementCallerKind = 0;
// Set while the store-document editor of a menu-requirement window's expense lives, until it or
// the lot-consumption recalculation clears it: the recalculation then leaves out the day menu
// just executed. A requirement window's closing does not read it: each knows its own expense.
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
