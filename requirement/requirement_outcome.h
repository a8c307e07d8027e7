#pragma once

#include <QString>

// How a working-copy routine ended: done, or why it wrote nothing. The description is what a
// caller puts after its own "Меню-требование не рассчитано: " (or "не загружено: ",
// "не сохранено: ").
struct RequirementOutcome {
    QString failure;  // empty when done

    static RequirementOutcome Done() { return {}; }
    static RequirementOutcome Failed(const QString& description) { return {description}; }
    bool done() const { return failure.isEmpty(); }
};

inline const QString kDayMenuNotFound = QStringLiteral("Меню на день не найдено.");
inline const QString kDayMenuWithoutDate = QStringLiteral("У меню на день не указана дата.");
inline const QString kRequirementNotFound = QStringLiteral("Меню-требование не найдено.");
