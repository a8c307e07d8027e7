/*
 * Collects the data of one printout by running the database reads in sequence, some of them fed by
 * the results of earlier ones, and returns it all in one struct.
 */
#include "requirement_printouts/official_form_data.h"

OfficialFormData ReadOfficialFormData(jet::Database& database, const PrintFormRequest& request,
                                      const PrintFormOptions& options) {
    OfficialFormData data;
    data.header = ReadRequirementHeader(database);
    data.day = ReadDayMenuFacts(database, request.dayMenuId);
    data.categories = ReadEaterCategories(database, request.dayMenuId, true);
    // Needs the categories and the day's date already in `data`, so the two reads that fill them
    // must stay above this one.
    data.costs = ReadCategoryCosts(database, data.categories, data.day.date, request.dayMenuId,
                                   request.requirementId, request.storeId, options.roundingDigits);
    data.staffEaters = StaffEaters(database, request.dayMenuId);
    data.childColumns = ReadDishColumns(database, request.dayMenuId, request.requirementId,
                                        request.menuTypeStatus, false);
    data.staffColumns = ReadDishColumns(database, request.dayMenuId, request.requirementId,
                                        request.menuTypeStatus, true);
    data.staffPairType = StaffPairTypeId(database);
    data.summedCategories = ReadActiveCategories(database, request.dayMenuId, false);
    for (const EaterCategory& staff : ReadActiveCategories(database, request.dayMenuId, true)) {
        data.summedCategories.push_back(staff);
    }
    data.products = ReadPrintedProducts(database, request.requirementId);
    // Joined in a copy, so `childColumns` keeps the children's alone. The order sets the places in
    // `quantities`: with 3 children's and 2 staff columns, the first staff column's quantities are
    // at index 3.
    std::vector<FormDishColumn> columns = data.childColumns;
    columns.insert(columns.end(), data.staffColumns.begin(), data.staffColumns.end());
    data.quantities = ReadColumnQuantities(database, request.requirementId, request.menuTypeStatus,
                                           columns, options.gross);
    return data;
}
