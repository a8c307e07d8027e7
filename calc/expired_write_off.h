#pragma once

#include "platform/jet/database.h"

// True while the institution has automatic write-off of expired lots on (INF.AvtSpis false).
bool ExpiredWriteOffEnabled(jet::Database& database);

// Finds lots that still hold a balance after their sale-by date and, when the user agrees,
// writes each of them off entirely in one new approved write-off document, made in one
// transaction ("Истек срок реализации"); its id is left in ExpiredWriteOffId. Lots whose
// sale-by date is today go along with older ones but never cause the question alone. False
// when nothing was expired with a balance, the user declined, or no lot of an existing store
// was left to write off (no document without lines is made). Errors go to the caller, and
// then nothing has been written.
bool WriteOffExpiredBatches(jet::Database& database);
