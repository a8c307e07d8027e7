#pragma once

#include <QString>
#include <cstdint>

// How a working-copy routine ended: done, or why it wrote nothing. The description is what a
// caller puts after its own "Меню-требование не рассчитано: " (or "не загружено: ",
// "не сохранено: ").
struct RequirementOutcome {
    QString failure;  // empty when done

    static RequirementOutcome Done() { return {}; }
    static RequirementOutcome Failed(const QString& description) { return {description}; }
    bool done() const { return failure.isEmpty(); }
};

// A working copy computed or loaded: the copy, or why none was made.
struct WorkingCopyResult {
    QString failure;  // empty when done; as RequirementOutcome's
    std::int32_t workingCopyId = 0;
    // Computed afresh and never stored.
    bool isNew = false;
    // Expense document (expence_docum.id) the copy's balances leave out: the one the day
    // menu's approved requirement was written off by; 0 for none.
    std::int32_t excludedExpenseId = 0;
    // How the day menu's type of menu groups its dishes (type_menu.status); a load leaves 0.
    int menuTypeStatus = 0;

    bool done() const { return failure.isEmpty(); }
};

inline const QString kDayMenuNotFound = QStringLiteral("Меню на день не найдено.");
inline const QString kDayMenuWithoutDate = QStringLiteral("У меню на день не указана дата.");
inline const QString kRequirementNotFound = QStringLiteral("Меню-требование не найдено.");
