#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

// Values of the menu-requirement in hand. The working-copy routines take no arguments: their
// callers set these (and RequirementDayMenuId, CurrentRecordId of common/shared_state.h) just
// before each call; each requirement window sets its own before it computes or balances.

// Key (idm1) of the working copy in hand.
inline std::int32_t WorkingCopyId = 0;
// The working copy was computed afresh and never stored.
inline bool RequirementIsNew = false;
// Expense document (expence_docum.id) whose lines the balances leave out: the one the
// requirement itself was written off by; 0 for none.
inline std::int32_t ExcludedExpenseId = 0;
// Store whose lots the balances count (STORAGES.idss); 0: all stores.
inline std::int32_t RequirementStoreId = 0;
// Product a requirement window selects again in its shortage list after a change; 0: none.
inline std::int32_t FocusProductId = 0;

// One requirement line handed to the replacement dialog.
inline std::int32_t LineWorkId = 0;
inline std::int32_t LineProductId = 0;
// Meal or dish category of the line, by the type of menu's grouping.
inline std::int32_t LineMealId = 0;
inline std::int32_t LineCardId = 0;
inline std::int32_t LineEaterTypeId = 0;
inline std::int16_t LineEaterCount = 0;
inline QString LineStoreBalanceText;
inline QString LineNeedBruttoText;
inline QString LineNeedNettoText;
inline QDate LineDate;
