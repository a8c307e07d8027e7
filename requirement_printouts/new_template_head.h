#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_form_positions.h"

// The new-template menu-requirement's head (the approval, the title, the category table, the
// institution's lines and the code box) and strips laid out on paper.

// The columns a strip of pages may begin with, so that no dish's heading prints cut: each dish's
// first column, and the first after the dishes (the totals); where the totals with the repeated
// columns are wider than a page holds at the smallest scale at which the sheet and the text of
// `chosenPoints` (NewTemplateChosenPoints) read, also what was actually issued and the staff's
// block, and either of them where the first strip ends there to hold the category table's
// captions and blocks (as many as it holds, two at least where a readable scale allows, so that
// the head's tiers fit its page). Those scales are never above `shrinksTo` (as
// PercentShrinkingReadably has it).
std::vector<int> NewTemplateStripStarts(const sheet::Worksheet& ws, const NewTemplatePositions& at,
                                        double chosenPoints, int shrinksTo = 100);

// Where each strip of pages repeats the products' columns, the head moves right of them, so that
// nothing of it prints cut at their edge: the approval in the top rows, the category table below
// the institution and the code box. Answers the rows inserted above the category table.
int KeepNewTemplateHeadRightOfRowNames(sheet::Worksheet ws, const NewTemplatePositions& at,
                                       double chosenPoints);

// On a sheet printed one page across whose table ends left of the code box (a day of few dishes):
// the institution's lines right of the category table end at the table's last column, one a
// row, and the code box moves left to end there too, so the page is fitted to the table and
// not to the head. False, the head as it was, where the table leaves them too little room or a
// cell the box would land on holds something.
bool KeepNewTemplateHeadWithinTable(sheet::Worksheet ws, const NewTemplatePositions& at);

// Breaks the sheet's strips between the blocks that begin at `starts` (as BreakStripsBetweenBlocks
// has it) with the first strip's last column as wide as the code box's codes, so that the box
// finds its place on the first page without widening a strip laid already. `shrinksTo` as
// PercentShrinkingReadably has it.
void BreakNewTemplateStripsWithRoomForCodes(sheet::Worksheet ws, const NewTemplatePositions& at,
                                            const std::vector<int>& starts, double chosenPoints,
                                            int shrinksTo = 100);

// Once a column of the written strips has widened (the head's texts, its figures): fitted to
// the page again, or where the sheet may not shrink so far, laid again from the dishes' headings
// (the table's rows pushed `added` rows down by the head), the groups' headings written on each
// strip they now reach. `shrinksTo` as PercentShrinkingReadably has it.
void LayNewTemplateStripsAgainWhereTheyRunOver(sheet::Worksheet ws, const NewTemplatePositions& at,
                                               int added, double chosenPoints, int shrinksTo = 100);

// Keeps the code box on the first page of a sheet wider than a page: where its codes would print
// past the first page's edge, it moves left to end at it. `lastColumn` is the sheet's last
// printed column.
void KeepNewTemplateCodesOnFirstPage(sheet::Worksheet ws, int lastColumn);
