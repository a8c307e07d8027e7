#pragma once

#include <QDate>
#include <cstdint>

// The answers the report parameter dialog (frmInput) leaves for its caller, read once
// DialogConfirmed is -1. The hand-overs other subsystems read (InputChoiceId,
// InputMealTypeId, InputCardId) are in common/shared_state.h.

inline QDate PeriodStart;
inline QDate PeriodEnd;
inline QDate InputDate;
inline std::int32_t InputProductId = 0;
inline QString InputYearText;
// The turnover statement's last options, shown again by its next dialog of the run.
inline QDate StatementPeriodStart;
inline bool StatementSumFlag = false;
inline bool StatementQuantityFlag = false;
