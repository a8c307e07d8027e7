#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/jet/database.h"

// The expense document of a day menu, written from the store's lots.

inline const QString kExpenseNotCreatedPrefix = QStringLiteral("Документ расхода не создан: ");

struct DayMenuExpenseDocument {
    std::optional<std::int32_t> documentId;
    QString failure;  // why nothing was written, when there is no document
};

// Writes a draft expense dated `date` for day menu `dayMenuId`: for each active type of eaters
// of menu type `menuTypeId`, by id, every product the type needs is taken from the lots counted
// on the date by the expense walk (calc/expense_walk.h), each type taking from what the types
// before it left; then the document's sum. One transaction: a failure writes nothing.
DayMenuExpenseDocument WriteDayMenuExpense(jet::Database& database, std::int32_t dayMenuId,
                                           std::int32_t menuTypeId, const QDate& date);

// OK on the list of a day menu's needs.
struct DayMenuExpenseOk {
    std::int32_t dayMenuId = 0;
    std::int32_t menuTypeId = 0;
    QDate date;
    int listRows = 0;
    bool missingStock = false;
    // Opens the window of a mode (the store or the receipts) and returns once it is closed.
    std::function<void(int mode)> openWindow;
    // Shows the new document in the store document editor and returns once it is closed.
    std::function<void(std::int32_t documentId)> showEditor;
};

// Tells the user what stops the expense, asks what to do about missing stock, writes the
// document and shows it. True when the list's window is to close.
bool RunDayMenuExpenseOk(jet::Database& database, const DayMenuExpenseOk& ok);
