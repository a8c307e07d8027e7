#pragma once

#include <QString>
#include <optional>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

namespace sheet {
class Workbook;
class Worksheet;
}  // namespace sheet

// A person's short name as the menu-requirement printouts write it, "Фамилия И.О.": the
// signatories' short name with no blank between the initials.
QString ShortName(const jet::Value& surname, const jet::Value& givenName,
                  const jet::Value& patronymic);

// Writes the signature block of the menu-requirement printouts (accountant, doctor or dietary
// nurse, person responsible, cook, storekeeper) into columns B:Z of the workbook's active
// sheet, rows `firstRow` to `firstRow` + 9, with the names from the INF row (left empty when
// the row cannot be read) and the general font size of the print settings.
void PutSignatures(jet::Database& database, sheet::Workbook& workbook, int firstRow);

// For a page too narrow for the block's two groups side by side: moves its right group (the
// cook and the storekeeper) under its left group, a row apart, so that the block written from
// `firstRow` and then moved `shift` columns right takes half its width and seven rows more.
void StackSignatureGroups(sheet::Worksheet ws, int firstRow, int shift);

// Ends a sheet printed in strips with the whole block written from `firstRow` and moved `shift`
// columns right of the repeated row names on its first strip: the block moves to the same rows
// of the last strip, its groups side by side where that strip holds them so, else stacked (the
// right group under the left). Answers the rows the block takes from `firstRow` where it ends the
// document so (kSignatureRows on a sheet not printed in strips, whose block stands as written
// under its table); none where the last strip holds neither, the block stacked on the first
// strip, whole.
// With the table's `headingRow` (whose merged headings group its columns): where the last strip
// holds the stacked block only too tall for one page with the table's `rowsAbove` last rows above
// it, or holds neither block as it stands, the side-by-side block, else the stacked one, ends the
// document as paper::EndWithBlockOnLastStrip has it (the empty columns past the table narrowed,
// or the last headings on a strip of their own beside it).
// With `chosenPoints` (as paper::FitPagesAcrossReadably has it), the sheet may shrink for that
// as far as that text still prints readably, its own smaller text raised. With `textsShowWhole`
// (a sheet whose columns nothing widens to the block's texts after), the block moves as it stands
// only where each of its texts shows whole where it lands (paper::MoveBlockToLastStrip).
std::optional<int> EndWithSignatures(sheet::Worksheet ws, int firstRow, int shift, int lastColumn,
                                     int headingRow = 0, int rowsAbove = 0,
                                     double chosenPoints = 0.0, bool textsShowWhole = false);

// The rows the block takes, side by side and stacked.
constexpr int kSignatureRows = 10;
constexpr int kStackedSignatureRows = 17;
// The columns the stacked block takes, from its first.
constexpr int kStackedSignatureColumns = 12;
