#pragma once

#include <QString>
#include <optional>

#include "platform/jet/database.h"

// The program-wide switches and numbers of the INF row and the settings store, each read by
// one rule wherever the program needs it.

// A yes/no field of the INF row ("VestSkl", "norms", "Sezonnost", ...): true for any value
// other than 0, Null or an empty text, whether stored as -1 or 1. False when the row cannot
// be read. The first form reads the working database and is false while none is open.
bool InfSwitch(const QString& field);
bool InfSwitch(jet::Database& database, const QString& field);

// A whole-number field of the INF row ("5week", "NewSanpin", "schab"): the stored number
// rounded half to even, or `fallback` when the row, the field or a number cannot be read.
int InfNumber(const QString& field, int fallback);
int InfNumber(jet::Database& database, const QString& field, int fallback);

// The switches of the INF row, each by the rule of InfSwitch; the forms without a database
// read the working one.
// Store accounting is kept (VestSkl).
bool StoreAccountingOn();
bool StoreAccountingOn(jet::Database& database);
// The reference "Нормы питания" is used (norms).
bool NormsReferenceOn();
bool NormsReferenceOn(jet::Database& database);
// Plan menus and day menus may go by meals, not only by dish categories (eatings).
bool MenusByMealsOn();
// Seasonal losses of products are counted (Sezonnost).
bool SeasonalLossesOn(jet::Database& database);
// Expired lots are written off automatically: AvtSpis set means the write-off is off.
bool AutomaticWriteOffOn(jet::Database& database);
// Prices carry VAT (NDS).
bool VatOn(jet::Database& database);
// The plan menu lists a day's dishes with their outputs (Galka).
bool DishOutputsOn(jet::Database& database);

// The working week (5week): 0 five days, 1 six, 2 seven; 0 when it cannot be read.
int StoredWorkWeek();

// One field of the INF row as stored, Null included; nothing when the row or the field cannot
// be read. For the settings window, which keeps its own initial state for such a field.
std::optional<jet::Value> InfField(const QString& field);

// Edition of the sanitary norms in force (NewSanpin), by the rule of InfNumber; 0 when it
// cannot be read.
int StoredNormsEdition();
int StoredNormsEdition(jet::Database& database);

// The meal scheme stored in the settings (Settings/vr, kDefaultMealScheme when there is none);
// nothing when the stored text is not a number.
inline constexpr int kDefaultMealScheme = 1;
std::optional<int> StoredMealScheme();

// VAT percent of the institution (NDS_PR); 0 when it cannot be read.
double StoredVatPercent(jet::Database& database);

// Share in percent of the day's needs a new type of menu covers (type_dou_proc); 0 when it
// cannot be read.
double StoredDayNeedsShare(jet::Database& database);

// Where the copy of the database made before the ideal menu's import lies (arhividmenu);
// empty when no import was made or the row cannot be read.
QString IdealMenuBackupPath(jet::Database& database);

// Whether the database has ever stored the version of the program that used it (appMajor):
// false only for an empty field, so a row that cannot be read does not pass for a new file.
bool ProgramVersionStored(jet::Database& database);

// Key of the INF row (IDLU); 0 when it cannot be read.
int InfRowId();

// Decimals to which computed quantities and totals are rounded (Settings/tochOkrugl): the
// leading number of the stored text ("," read as "."), rounded half to even; 3 when it is
// missing, does not start with a number or lies outside 0..10. A hand-edited "4.5" gives 4
// and "abc" gives 3 wherever it is read.
inline constexpr int kDefaultRoundingDigits = 3;
int StoredRoundingDigits();
// The same setting as the per-user copy the journals round their sums with
// (User/tochOkrugl), read by the same rule; nothing when it is missing or unreadable, so the
// journal keeps its own default.
std::optional<int> UserRoundingDigits();
