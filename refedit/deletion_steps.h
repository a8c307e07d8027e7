#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/message_box.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

// What a deletion rule is made of: the steps it takes for one selected row, in order, and the
// builders the rules of the modes are written with.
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

// The builders of steps.
namespace steps {

Bound Sql(const QString& sql, QStringList binds = {});
// "select count(*) from <from> where <where>" bound to the row's id (or to `binds`).
Bound CountOf(const QString& from, const QString& where, QStringList binds = {});
Step Refuse(Bound count, const QString& text);
Step RefuseWhen(std::function<bool(const RuleContext&)> test, const QString& text);
// A Yes/No question with the exclamation icon, No the default, No keeping the row.
Step AskYesNo(std::optional<Bound> count, const QString& text);
// An OK/Cancel question with the exclamation icon, OK the default, Cancel keeping the row.
Step AskOkCancel(std::optional<Bound> count, const QString& text);
Step LookUp(std::function<void(RuleContext&)> lookUp);
Step Delete(std::vector<Bound> statements);
// DELETE from `table` where `field` = the row's id.
Bound Del(const QString& table, const QString& field);
// A rule that deletes one table's row after the refusals given.
Rule Simple(std::vector<Step> refusals, const QString& table, const QString& key);
bool IdIn(const RuleContext& context, std::initializer_list<int> ids);
jet::Recordset Read(RuleContext& context, const QString& sql,
                    const std::vector<jet::Value>& parameters);

}  // namespace steps

}  // namespace refedit
