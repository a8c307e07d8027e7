#pragma once

#include <QDate>

// The period a reference window hands to the printouts it starts (the vitamin journal, the
// store journals), set just before it runs them.
inline QDate PeriodStart;
inline QDate PeriodEnd;
