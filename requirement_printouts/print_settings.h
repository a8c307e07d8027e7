#pragma once

#include <QString>

// The user's menu-requirement print settings (section User), one accessor per key with its
// default and reading rule. The printouts read them once per run; the print parameters dialog
// reads and writes them all.

// Dub: the table heading is repeated on every page; missing or empty gives true.
bool HeadingRepeatedOnEachPage();
// ProdMT: the products' names stand in the table heading; cleared when missing.
bool ProductNamesInHeading();
// GroupMT as a whole number; a missing, empty or non-numeric text gives 0. 1 selects the
// dish-first queries of the products layout.
int DishGroupingSetting();
// MinGr: columns are kept to the minimum; cleared when missing.
bool ColumnsMinimized();
// SortShif: 1 orders the products by code, anything else by name.
bool ProductsSortedByCode();
// ChOdin: the quantity for one portion is printed beside the one for all portions. Missing
// gives true; otherwise the stored number read as Val reads it, 0 giving false.
bool PortionQuantityPrinted();

// Font sizes as stored texts, handed to the sheet as they are (a text the sheet refuses
// leaves the size it had).
// Schrif: the general size, "8" when missing.
QString GeneralFontSize();
// Schrif1: the size of a quantity for all portions; empty when missing.
QString AllPortionsFontSize();
// Schrif2: the size of emphasised totals and codes; `fallback` when missing ("8" in the
// products layout, "11" in the cook's).
QString TotalsFontSize(const QString& fallback);

// The print parameters window's captions of its three sizes: Schrif, Schrif1, Schrif2.
inline constexpr const char* kFontSizeCaptions[] = {
    "Общий размер шрифта",
    "Размер шрифта количества продукта на все порции",
    "Размер шрифта итогового количества на все блюда",
};

// The largest of the three sizes as stored (Schrif2 read with the fallback "8"): its caption
// and its text; the general size where none is larger.
struct ChosenFontSize {
    QString caption;
    QString size;
};
ChosenFontSize LargestChosenFontSize();

// The general size when none is stored, in points: the size the templates' table columns are
// drawn for.
inline constexpr double kDefaultGeneralPoints = 8.0;

// A size as the settings store it ("8", "7,5") in points; 0 for an empty text or one that is
// no number.
double FontSizePoints(const QString& size);
// The size the text the user sized in a table prints at least at: the smallest of the general
// size, the quantities' size and the totals' size, each 0 for none (then the others).
double ChosenTablePoints(double general, double quantities, double totals = 0.0);

// What the print parameters dialog shows and stores: check boxes as 0/1, sizes as texts.
struct PrintParams {
    int dub = 1;
    int prodMT = 0;
    int groupMT = 0;
    int minGr = 0;
    int sortShif = 0;
    QString schrif;
    QString schrif1;
    QString schrif2;
};

// The dialog's initial values: a stored option that is not 0 or 1 (or is missing) keeps the
// box's initial state (Dub checked, the others cleared); the sizes show "8", "10" and "8" when
// missing, and "8", "10" and "12" when stored empty. The compact form leaves the four options
// it hides cleared and unread.
PrintParams StoredPrintParams(bool compact);
// Writes the values; the compact form writes Dub and the sizes only, leaving the options it
// hides as stored. False when the store could not be written.
bool StorePrintParams(const PrintParams& params, bool compact);

// One click of a font size's up or down button: an empty text counts as "3"; "25" does not go
// up and "3" not down (exact texts); otherwise the number the text begins with ("," read as
// ".", none as 0) moves by 0.5 and is written with a decimal comma ("8,5", "9").
QString StepFontSize(const QString& text, bool up);

// The settings a layout prints with, read once per run.
struct LayoutSettings {
    QString general;       // Schrif
    QString allPortions;   // Schrif1
    QString totals;        // Schrif2
    bool portionQuantity;  // ChOdin
    bool dishSubgroups;    // GroupMT other than 0: dishes subgroup the groups
    bool productsByCode;   // SortShif
};
// `totalsFallback`: Schrif2's default of the layout.
LayoutSettings ReadLayoutSettings(const QString& totalsFallback);
