#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "printforms/form_frame.h"

namespace sheet {
class Workbook;
}

inline const QString kTechCards = QStringLiteral("Технологические карты");

// The layout of the cards by the edition of the sanitary norms in force.
enum class TechCardForm {
    Editions12 = 0,  // per output too; B1, B2, C, Ca, Fe
    Editions34 = 1,  // per output too; the vitamins shown on cards
    Other = 2,       // per 100 g only, the four nutrients, no organoleptic section
};

// The form of the printout's argument; any other argument gives the default layout.
TechCardForm TechCardFormOf(int argument);

// A sheet "ТК <number>" per card, in the list's order and each card once: its particulars, its
// recipe (a nested card one line) per 100 g and per output, its nutrients, technology and
// signature. Several cards are saved under the name of the planned day `dayId` they come from.
// Refused when none of the cards exists.
FormFill FillTechCards(jet::Database& database, sheet::Workbook& book,
                       const std::vector<std::int32_t>& cardIds, TechCardForm form,
                       std::int32_t dayId);
