#pragma once

#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "requirement_printouts/print_form_data.h"
#include "requirement_printouts/print_form_options.h"

// Everything the official-form printout (form 0504202) writes, read before its first cell.
struct OfficialFormData {
    RequirementHeader header;
    DayMenuFacts day;
    std::vector<EaterCategory> categories;  // the children's types of the day menu, by id
    CategoryCosts costs;                    // per category
    double staffEaters = 0;                 // the first staff type's largest number
    std::vector<FormDishColumn> childColumns;
    std::vector<FormDishColumn> staffColumns;
    std::optional<std::int32_t> staffPairType;    // the key of the pair "на персонал"
    std::vector<EaterCategory> summedCategories;  // with eaters: the children's, then the staff's
    std::vector<PrintedProduct> products;
    std::vector<ColumnQuantities> quantities;  // per dish column: the children's, then the staff's
};

// A failing read is thrown as jet::Error.
OfficialFormData ReadOfficialFormData(jet::Database& database, const PrintFormRequest& request,
                                      const PrintFormOptions& options);
