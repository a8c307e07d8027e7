#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// What the new-template and official-form printouts of a stored menu-requirement read from the
// database, read completely before any cell is written: nothing is read back from the sheet.

// The settings row's names and codes; every field Null when the row is missing.
struct RequirementHeader {
    bool present = false;
    jet::Value naim, struktur, okpo, inn;
    jet::Value famdir, imdir, otchdir;
    jet::Value famk, imk, otchk;
    jet::Value fammat, immat, otchmat;
};
RequirementHeader ReadRequirementHeader(jet::Database& database);

// The institution's name on one line: each CR LF pair becomes a blank.
QString OneLineName(const jet::Value& name);

struct DayMenuFacts {
    QDate date;         // the printout's date
    jet::Value number;  // day_menu.nom
};
DayMenuFacts ReadDayMenuFacts(jet::Database& database, std::int32_t dayMenuId);

// A type of eaters of the day menu with its largest number of eaters on any line.
struct EaterCategory {
    std::int32_t id = 0;
    QString shortName;
    jet::Value code;  // type_eating.kod
    double eaters = 0;
};
// Every type of eaters with a number row on the day menu (0 included), by id; only the
// children's (pes 0) when `childrenOnly`.
std::vector<EaterCategory> ReadEaterCategories(jet::Database& database, std::int32_t dayMenuId,
                                               bool childrenOnly);
// The types of eaters with a number above 0 on the day menu, by id: children's or staff's.
std::vector<EaterCategory> ReadActiveCategories(jet::Database& database, std::int32_t dayMenuId,
                                                bool staff);
// The staff type of eaters of the staff pair: the lowest id with pes -1; nothing when none.
std::optional<std::int32_t> StaffPairTypeId(jet::Database& database);
// The largest number of the first staff type of eaters of the day menu (by id); 0 for none.
double StaffEaters(jet::Database& database, std::int32_t dayMenuId);

// The fixed plan cost of one eater of the type on the day: the newest plstoim row dated on or
// before it; 0 without one or with an empty cost.
double PlannedEaterCost(jet::Database& database, std::int32_t typeEatingId, const QDate& onDate);

// Per category the plan cost of one eater (PlannedEaterCost) and the actual cost of one eater's
// ration in the stored requirement (CalcEaterCost), both money as the forms print it
// (KopeckAmount at `digits`): a cost for all of a category's eaters is the printed cost per
// eater times their number, as a reader reckons it. An actual cost that
// cannot be computed stays empty. The products the actual costs leave out for want of a price
// are named, alphabetically, for the user to be told.
struct CategoryCosts {
    std::vector<double> planned;
    std::vector<std::optional<double>> actual;
    QStringList unpriced;
};
CategoryCosts ReadCategoryCosts(jet::Database& database,
                                const std::vector<EaterCategory>& categories, const QDate& onDate,
                                std::int32_t dayMenuId, std::int32_t requirementId,
                                std::int32_t storeId, int digits);

// The day's cost of the categories' eaters (each per-eater cost times its eaters as printed,
// KopeckAmount, added up) and that total
// per eater over all of them: what a "Всего" of per-eater costs shows, never their sum. No total
// where a category's cost is missing, no per-eater figure without eaters.
struct DayCost {
    std::optional<double> total;
    std::optional<double> perEater;
};
DayCost DayCostOf(const std::vector<EaterCategory>& categories,
                  const std::vector<std::optional<double>>& perEater, int digits);
DayCost DayCostOf(const std::vector<EaterCategory>& categories, const std::vector<double>& perEater,
                  int digits);

// One dish column: a dish served to one type of eaters. Grouped by dish category (status 1) a
// column stands for every day-menu line of its card and type in its category, and takes the
// requirement lines of every meal; grouped by meals it stands for one meal and output and takes
// only the lines of that meal and output.
struct FormDishColumn {
    std::int32_t groupId = 0;  // dish category or meal
    QString groupName;
    std::int32_t cardId = 0;
    QString cardName;
    std::int32_t typeId = 0;
    QString typeShortName;
    std::int32_t mealId = 0;  // grouped by meals only
    double output = 0;
    jet::Value firstEaters;    // the number of the first matching number row (empty when none)
    double largestEaters = 0;  // the largest such number
};
// The children's (pes 0) or the staff's (pes -1) dish columns in the printouts' order.
std::vector<FormDishColumn> ReadDishColumns(jet::Database& database, std::int32_t dayMenuId,
                                            std::int32_t requirementId, int menuTypeStatus,
                                            bool staff);

// One product of the stored requirement with its pair of rows.
struct PrintedProduct {
    std::int32_t id = 0;
    QString name;                      // trimmed
    QString unit;                      // trimmed; empty when the product has no unit row
    QString code;                      // trimmed schif
    std::optional<double> unitFactor;  // the unit's koef; none without a unit row
};
// By trimmed name, then id.
std::vector<PrintedProduct> ReadPrintedProducts(jet::Database& database,
                                                std::int32_t requirementId);

// What one dish column issues of one product: the per-portion quantity of its lines and the
// sum of their quantities for all portions, gross or net.
struct ColumnQuantity {
    double perPortion = 0;
    double allPortions = 0;
};
// Per dish column (same order) the products it issues, by product id. Each stored line counts in
// one column at most: the first whose card, type of eaters and (grouped by meals) meal and
// output it has.
using ColumnQuantities = std::map<std::int32_t, ColumnQuantity>;
std::vector<ColumnQuantities> ReadColumnQuantities(jet::Database& database,
                                                   std::int32_t requirementId, int menuTypeStatus,
                                                   const std::vector<FormDishColumn>& columns,
                                                   bool gross);
