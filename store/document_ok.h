#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"

// What OK makes of a stored expense (22), receipt (24), write-off (25) or order (28): executed
// (approved, for an order) or a draft, with the menu-requirements and the day menu an expense
// carries along, and then the lot consumption recalculated from the document's stored date.
// The window saves its header first, asks, writes, and recalculates (after closing itself when
// the document was executed, before when it was drafted).

enum class DocumentOkChoice { Execute, Draft };

// The question OK asks for a document of `kind`: nothing for Cancel.
std::optional<DocumentOkChoice> AskDocumentOk(int kind);

// Writes the choice in one transaction. Execute: status -1, an expense also dated `date`; the
// other menu-requirements of the expense's day menu and their expenses become drafts, the
// menu-requirement of this expense and the day menu are approved. Draft: status 0; for an
// expense its menu-requirement and that requirement's day menu become drafts. Returns the
// expense's day menu (0 for the other kinds, or an expense without one), which the
// recalculation leaves out while the menu-requirement window's expense runs. Nothing without a
// message when the document is not stored (id 0, or its row is gone); nothing after a failed
// write, with the save error shown. Either way nothing is written.
std::optional<std::int32_t> WriteDocumentOk(jet::Database& database, int kind,
                                            std::int32_t documentId, DocumentOkChoice choice,
                                            const QDate& date);

// The lot consumption of the approved menu-requirements recalculated from `from` on; true when
// it succeeded. The menu-requirement's part of the program provides it.
using LotRecalculation = std::function<bool(jet::Database& database, const QDate& from)>;

// After the write: `recalc` run from the document's stored date, for an expense, a receipt or a
// write-off. Execute clears `requirementExpenseRunning` before (unless an expense, which keeps
// the value the menu-requirement window gave it) and after the recalculation; Draft leaves it.
// An empty `recalc` skips the step. True when the recalculation ran and reported success.
bool RecalcAfterDocumentOk(jet::Database& database, int kind, std::int32_t documentId,
                           DocumentOkChoice choice, bool& requirementExpenseRunning,
                           const LotRecalculation& recalc);

// OK on a nutrition norm writes its header although no field changed when the norm is new or a
// copy not confirmed yet.
bool NormOkWritesHeader(bool headerModified, bool copyRowFlag, bool normCopyPending);
