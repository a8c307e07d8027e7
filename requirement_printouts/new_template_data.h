#pragma once

#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "requirement_printouts/print_form_data.h"
#include "requirement_printouts/print_form_options.h"

// Everything the new-template printout writes, read before its first cell.
struct NewTemplateData {
    RequirementHeader header;
    DayMenuFacts day;
    std::vector<EaterCategory> categories;       // every type of eaters of the day menu
    CategoryCosts costs;                         // per category
    std::vector<FormDishColumn> dishColumns;     // the children's
    std::vector<EaterCategory> childCategories;  // children's with eaters
    std::vector<PrintedProduct> products;
    std::vector<std::optional<double>> prices;  // per product, rounded; none: left as it is
    std::vector<ColumnQuantities> quantities;   // per dish column
};

// Reads the printout's data; rebuilds the lot-price queries "ccmtN", "ccmtNProducts",
// "dateMaxmtN" and "dateCostmtN" on the connection first. A failing read is thrown as jet::Error.
NewTemplateData ReadNewTemplateData(jet::Database& database, const PrintFormRequest& request,
                                    const PrintFormOptions& options);
