#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "platform/jet/database.h"

// Per-vitamin parts of list and card layouts, one "/"-separated element per vitamin in the
// order of the vitamin table. Index 0..9 hold lists 1..10: for the list column layout caption
// ("<shname>, мг"), first width, second width, decimals, field name ("$<shname>"), flag; for
// the record-card field layout caption, width, -, control, field, -, size, required, locked,
// number kind.
using VitaminColumnLists = std::array<QString, 10>;

// Fills the lists of one layout (`kind` 0: list columns, else card fields) in `lists` from
// every vitamin (`allVitamins`) or those shown on cards; `wide` makes the second width 500. The
// lists of the other layout keep their contents. `unused` is passed by callers and has no
// effect.
void VitaminColumnCaptions(jet::Database& database, VitaminColumnLists& lists, int kind,
                           bool wide, bool allVitamins, int unused);

// The short names behind those elements, in the same order: the vitamins shown on cards, or
// every vitamin. Empty when the vitamin table cannot be read.
QStringList VitaminShortNames(jet::Database& database, bool allVitamins);
