/*
 * Builds the steps and SQL texts that deletion rules are put together from. Each step builder sets
 * the fields its kind needs and leaves the others at the defaults of Step. Only Read touches the
 * database; the other SQL is merely carried in a Bound until the rule is carried out.
 */
#include "refedit/deletion_steps.h"

namespace refedit::steps {

using Kind = Step::Kind;

Bound Sql(const QString& sql, QStringList binds) {
    return Bound{sql, std::move(binds)};
}

// Both parts are joined into the SQL as they stand, so values go in as "?". With no binds and row
// id 7, a condition "a=? or b=?" counts the rows where either field is 7.
Bound CountOf(const QString& from, const QString& where, QStringList binds) {
    return Sql(QStringLiteral("select count(*) from ") + from + QStringLiteral(" where ") + where,
               std::move(binds));
}

Step Refuse(Bound count, const QString& text) {
    Step step;
    step.kind = Kind::Refuse;
    step.count = std::move(count);
    step.text = text;
    return step;
}

Step RefuseWhen(std::function<bool(const RuleContext&)> test, const QString& text) {
    Step step;
    step.kind = Kind::Refuse;
    step.test = std::move(test);
    step.text = text;
    return step;
}

Step AskYesNo(std::optional<Bound> count, const QString& text) {
    Step step;
    step.kind = Kind::Ask;
    step.count = std::move(count);
    step.text = text;
    return step;
}

// Changes only the buttons and the default, so the icon and the Skip on decline stay those of
// AskYesNo.
Step AskOkCancel(std::optional<Bound> count, const QString& text) {
    Step step = AskYesNo(std::move(count), text);
    step.buttons = ui::Buttons::OkCancel;
    step.defaultButton = ui::DefaultButton::First;
    return step;
}

Step LookUp(std::function<void(RuleContext&)> lookUp) {
    Step step;
    step.kind = Kind::LookUp;
    step.lookUp = std::move(lookUp);
    return step;
}

Step Delete(std::vector<Bound> statements) {
    Step step;
    step.kind = Kind::Delete;
    step.statements = std::move(statements);
    return step;
}

Bound Del(const QString& table, const QString& field) {
    return Sql(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + field +
               QStringLiteral("=?"));
}

// The delete goes last because steps are taken in order: two refusals give a rule of three steps.
Rule Simple(std::vector<Step> refusals, const QString& table, const QString& key) {
    Rule rule = std::move(refusals);
    rule.push_back(Delete({Del(table, key)}));
    return rule;
}

bool IdIn(const RuleContext& context, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (context.row.id == id) {
            return true;
        }
    }
    return false;
}

jet::Recordset Read(RuleContext& context, const QString& sql,
                    const std::vector<jet::Value>& parameters) {
    return context.database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
}

}  // namespace refedit::steps
