#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/message_box.h"
#include "platform/jet/database.h"

namespace refedit {

// One selected list row as a deletion rule sees it.
struct RowFacts {
    std::int32_t id = 0;
    // The hidden id cell holds nothing (an ingredient shown under a nested dish).
    bool idCellEmpty = false;
    QString name;
    // The norms window: the row's product group and whether it is the group's total row.
    QString group;
    bool totalRow = false;
};

// What one run of the deletion knows and counts; nothing survives the run.
struct DeletionRunState {
    // Selected rows, lowered by refusals and by rows a question kept.
    int selected = 0;
    int deleted = 0;
    bool somethingDeleted = false;
    // 1-based list position of the first selected row that reached its rule.
    int firstPosition = 0;
    // The norms window: the user agreed once for the whole run.
    bool confirmed = false;
    // The recipe lines window: the card of the last line deleted.
    QString cardName;
    std::int32_t cardId = 0;
};

// Values a rule reads and binds while it decides on one row.
struct RuleContext {
    jet::Database& database;
    const RowFacts& row;
    // The norms window's type of eaters; the user named by the settings (users window).
    std::int32_t eaterType = 0;
    QString login;
    // Bound by name into the statements; "id" is the row's id.
    std::map<QString, jet::Value> values;
    // Put into the texts as {key}; "name" is the row's name.
    QHash<QString, QString> texts;
    // Store documents (kind, id) whose totals follow the lines deleted.
    std::vector<std::pair<int, std::int32_t>> documents;
};

// An SQL text whose "?" are bound, in order, to the named context values; without names
// every "?" is bound to the row's id.
struct Bound {
    QString sql;
    QStringList binds;
};

// What a No (or Cancel) to a question does.
enum class Decline { Skip, StopLoop, Abandon };
// When a question is asked at all.
enum class AskWhen { Always, UntilDeleted, UntilConfirmed };

struct Step {
    enum class Kind { LookUp, Refuse, Ask, Stop, Delete };
    Kind kind = Kind::Delete;
    // The step applies when the count query gives more than 0 rows, when the test holds, or
    // always when it has neither.
    std::optional<Bound> count;
    std::function<bool(const RuleContext&)> test;
    // Refuse, Ask and Stop: the message, {key} standing for a context text.
    QString text;
    // Ask.
    ui::Icon icon = ui::Icon::Warning;
    ui::Buttons buttons = ui::Buttons::YesNo;
    ui::DefaultButton defaultButton = ui::DefaultButton::Second;
    Decline decline = Decline::Skip;
    AskWhen when = AskWhen::Always;
    // Yes also lowers the selected count (the question about day menus of a type of eaters).
    bool acceptLowersSelected = false;
    // Only the first such question that applies is asked for a row.
    bool firstQuestionOnly = false;
    // LookUp: fills values and texts; it may throw.
    std::function<void(RuleContext&)> lookUp;
    // Delete: the statements, then `after`, in one transaction.
    std::vector<Bound> statements;
    std::function<void(RuleContext&)> after;
};

using Rule = std::vector<Step>;

// The rule of a mode; none for a mode whose rows are not deleted.
const Rule* RuleFor(int mode);

// The list column (QTreeWidget column, sub-item numbering) that names a row in `mode`, when
// the rule names it by a fixed sub-item rather than by a caption; 0 otherwise.
int NameSubItem(int mode);
// The caption of the column that names a row in `mode`; empty where a sub-item is fixed.
QString NameCaption(int mode);

}  // namespace refedit
