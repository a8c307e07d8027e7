#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

namespace sheet {
class Workbook;
}

struct EaterTypeEntry {
    QString name;
    std::int32_t id = 0;
};

// The dish-volume title in row 1.
void WriteDishVolumeTitle(sheet::Workbook& book);

// The type line of the chosen type of eaters in row 2, before the list's rows are copied.
void WriteDishVolumeTypeLine(sheet::Workbook& book, const QString& eaterType);

// One block per type of eaters, in the order given: the template's rows 1-3 repeated above
// every block but the first, the type line, and the meals (in the order of their ids) with
// their volumes ("150 - 200" for a range), framed. Two empty rows part the blocks.
void FillDishVolumeBlocks(jet::Database& database, sheet::Workbook& book,
                          const std::vector<EaterTypeEntry>& eaterTypes);
