#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "common/figure_text.h"
#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// Writing the parts every printed form shares into its template's sheet.

// The first rows of a form's template.
inline constexpr int kTitleRow = 1;
inline constexpr int kInstitutionRow = 2;
inline constexpr int kParametersRow = 3;

// The institution's name (INF.naim); empty when there is none.
QString InstitutionName(jet::Database& database);

// Row 1 the title, row 2 the institution, row 3 the parameters, each in column `column`; an
// empty title or parameters line leaves what the template holds there.
void WriteFormHeading(jet::Database& database, const sheet::Worksheet& ws, const QString& title,
                      const QString& parameters, int column = 1);

// Merges row 1 (title), 2 (institution) and 3 (parameters) each over columns 1 to `lastColumn`,
// for a table as wide as its data make it.
void SpreadHeadingRows(const sheet::Worksheet& ws, int lastColumn);

// The same for a table whose columns 1 to `lastColumn` may print in strips of pages across
// (its page setup done, its head rows not merged yet): the head stands over the columns the
// first page holds, right of the columns every strip repeats, so that it prints once, whole.
void SpreadHeadingRowsOverFirstPage(const sheet::Worksheet& ws, int lastColumn);

// The people who sign the forms, by their fields of the INF row.
enum class Signatory { Head, Accountant, Storekeeper, Cook, Doctor, Responsible };

// The signatory's short name ("Фамилия И. О."), empty when the surname is Null or INF has no row.
QString SignatoryName(jet::Database& database, Signatory who);

// `text` on `row` across the sheet's columns from `column`, wrapping where it is wider than the
// table, so a long signature line stays on the page.
void WriteSignatureLine(const sheet::Worksheet& ws, int row, const QString& text, int column = 1);

// "<role> ________ <Фамилия И. О.>", one line per signatory from `row` in column `column`, a
// blank row between them; returns the row after the last line.
int WriteSignatures(jet::Database& database, const sheet::Worksheet& ws, int row,
                    const std::vector<std::pair<QString, Signatory>>& signatures, int column = 1);

// Turns the template's styled data row `row` into `count` rows alike (count of at least 1): the
// rows inserted under it take its look.
void ExtendDataRows(const sheet::Worksheet& ws, int row, int count);

// Thin lines inside and a medium outline around the table from (top, left) to (bottom, right).
void FrameTable(sheet::Workbook& book, const sheet::Worksheet& ws, int top, int left, int bottom,
                int right);

// The value rounded half to even to `decimals` as a figure with those decimals; nothing leaves
// the cell empty.
void SetRounded(sheet::Range cell, std::optional<double> value, int decimals);

// Half to even, as every form rounds its figures.
double RoundFigure(double value, int decimals);

// Decimals of the forms' figures; money's (kMoneyDecimals) and kilograms' (kKilogramDecimals)
// are common to every document.
inline constexpr int kGramDecimals = 1;
inline constexpr int kNutrientDecimals = 2;

// "dd.MM.yyyy", as every form and file name writes a date.
QString FormDate(const QDate& date);
