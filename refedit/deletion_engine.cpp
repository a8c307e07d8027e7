/*
 * Carries out deletion rules for a list of selected rows. RunDeletionLoop opens the outer
 * transaction and calls WalkRows, which gives each row a fresh RuleContext and passes it to
 * RunRule; the outcome decides whether the walk goes on. Within a rule, look-ups fill the
 * context's values and texts, from which Parameters binds the SQL and FillText completes the
 * messages. DeletionRunState carries the counters and the confirmation from row to row, so one
 * object must serve the whole run.
 */
#include "refedit/deletion_engine.h"

#include "common/engine_error_text.h"
#include "common/ref_mode.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"

namespace refedit {
namespace {

std::vector<jet::Value> Parameters(const Bound& bound, const RuleContext& context) {
    std::vector<jet::Value> parameters;
    // Without bind names each '?' gets the row's id: "id_product=? or id_product_replace=?" for
    // row 12 is bound to 12, 12. The count covers the whole text, so a '?' inside an SQL literal
    // would add a parameter.
    if (bound.binds.isEmpty()) {
        parameters.assign(static_cast<std::size_t>(bound.sql.count(QLatin1Char('?'))),
                          jet::Value(context.row.id));
        return parameters;
    }
    for (const QString& name : bound.binds) {
        const auto found = context.values.find(name);
        // A name that no look-up has set is bound to a default-constructed value and does not
        // throw, so a misspelt name goes unnoticed here.
        parameters.push_back(found == context.values.end() ? jet::Value() : found->second);
    }
    return parameters;
}

// Whether the step's condition holds; a count that cannot be taken throws.
bool Holds(const Step& step, const RuleContext& context) {
    // The test goes first and spares the query when it fails. A step with neither test nor count
    // holds.
    if (step.test && !step.test(context)) {
        return false;
    }
    if (step.count) {
        jet::Recordset rows = context.database.OpenRecordset(
            step.count->sql, Parameters(*step.count, context), jet::RecordsetType::Snapshot);
        // Only the first column of the first row is read, so the count must stand there; an empty
        // result means the condition does not hold.
        return !rows.EOF_() && rows.value(0).toDouble() > 0;
    }
    return true;
}

// Questions come with Yes/No or OK/Cancel buttons, so both positive answers count; whatever else
// comes back is a refusal.
bool Accepted(ui::Answer answer) {
    return answer == ui::Answer::Yes || answer == ui::Answer::Ok;
}

void RunDeletes(const Step& step, RuleContext& context) {
    // An error in a statement leaves the function before Commit, so the statements already run for
    // this row do not stay.
    jet::Transaction transaction(context.database);
    for (const Bound& statement : step.statements) {
        context.database.Execute(statement.sql, Parameters(statement, context),
                                 jet::ExecuteOption::FailOnError);
    }
    // The follow-up work runs before Commit: it sees the rows as already deleted, and its own
    // writes stand or fall with the deletes.
    if (step.after) {
        step.after(context);
    }
    transaction.Commit();
}

}  // namespace

QString FillText(const QString& text, const QHash<QString, QString>& texts) {
    QString result;
    qsizetype from = 0;
    // The text is scanned once and inserted values are not scanned again, so a row name that
    // contains braces is shown as it is.
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // With no further '{', or one that is never closed, the rest is copied unchanged.
        if (close < 0) {
            result += text.mid(from);
            return result;
        }
        const QString key = text.mid(open + 1, close - open - 1);
        result += text.mid(from, open - from);
        result += texts.contains(key) ? texts.value(key) : text.mid(open, close - open + 1);
        from = close + 1;
    }
}

RowOutcome RunRule(const Rule& rule, RuleContext& context, DeletionRunState& state) {
    // Set before the first step, so each rule can bind "id" and write {name} without a look-up of
    // its own.
    context.values[QStringLiteral("id")] = jet::Value(context.row.id);
    context.texts.insert(QStringLiteral("name"), context.row.name);
    bool questionAsked = false;
    try {
        for (const Step& step : rule) {
            switch (step.kind) {
                case Step::Kind::LookUp:
                    step.lookUp(context);
                    break;
                case Step::Kind::Refuse:
                    if (Holds(step, context)) {
                        // The text is filled with what the look-ups before this step have stored,
                        // and WalkRows shows it.
                        return {RowResult::Refused, FillText(step.text, context.texts)};
                    }
                    break;
                case Step::Kind::Stop:
                    if (Holds(step, context)) {
                        ui::MsgBox(FillText(step.text, context.texts), ui::Icon::Warning);
                        return {RowResult::StopLoop, {}};
                    }
                    break;
                case Step::Kind::Ask: {
                    // Holds stands last because it may run a query. A question passed over here
                    // counts as agreed: the rule goes on to its next step.
                    if ((step.firstQuestionOnly && questionAsked) ||
                        (step.when == AskWhen::UntilDeleted && state.deleted > 0) ||
                        (step.when == AskWhen::UntilConfirmed && state.confirmed) ||
                        !Holds(step, context)) {
                        break;
                    }
                    questionAsked = questionAsked || step.firstQuestionOnly;
                    const ui::Answer answer =
                        ui::MsgBox(FillText(step.text, context.texts), step.icon, step.buttons, {},
                                   step.defaultButton);
                    // Skip takes the row off the selected count, which WalkRows reads when it
                    // words a refusal. The other two end the walk and leave the counters alone.
                    if (!Accepted(answer)) {
                        switch (step.decline) {
                            case Decline::Skip:
                                --state.selected;
                                return {RowResult::Skipped, {}};
                            case Decline::StopLoop:
                                return {RowResult::StopLoop, {}};
                            case Decline::Abandon:
                                return {RowResult::Abandon, {}};
                        }
                    }
                    if (step.acceptLowersSelected) {
                        --state.selected;
                    }
                    if (step.when == AskWhen::UntilConfirmed) {
                        // Kept in the run's state and not in the context, so the agreement also
                        // covers the rows that follow.
                        state.confirmed = true;
                    }
                    break;
                }
                case Step::Kind::Delete:
                    // The first Delete that holds ends the rule, so a rule may list several with
                    // tests that exclude each other.
                    if (Holds(step, context)) {
                        RunDeletes(step, context);
                        return {RowResult::Deleted, {}};
                    }
                    break;
            }
        }
    } catch (const jet::Error& error) {
        // Only database errors become a refusal of the row; other exceptions leave the function.
        return {RowResult::Refused, QStringLiteral("Строка \"") + context.row.name +
                                        QStringLiteral("\" не удалена: ") + error.description()};
    }
    return {RowResult::Skipped, {}};
}

namespace {

RunEnd WalkRows(jet::Database& database, const DeletionInput& input,
                const std::vector<SelectedRow>& rows, DeletionRunState& state) {
    for (const SelectedRow& row : rows) {
        if (input.mode == ref_mode::Outputs && row.facts.id == 0) {
            continue;
        }
        // Positions count from 1, so 0 means not yet set. The first row walked is recorded whether
        // or not it gets deleted.
        if (state.firstPosition == 0) {
            state.firstPosition = row.position;
        }
        if (input.rule == nullptr) {
            continue;
        }
        RuleContext context{database, row.facts, input.eaterType, input.login, {}, {}, {}};
        const RowOutcome outcome = RunRule(*input.rule, context, state);
        switch (outcome.result) {
            case RowResult::Deleted:
                ++state.deleted;
                state.somethingDeleted = true;
                // The rule's look-up stored these before the line was deleted. With several lines
                // the last one deleted wins, and a card that was not found gives id 0.
                if (input.mode == ref_mode::Recipes) {
                    state.cardName = context.texts.value(QStringLiteral("cardName"));
                    const auto card = context.values.find(QStringLiteral("cardId"));
                    state.cardId = card == context.values.end() ? 0 : card->second.toInt();
                }
                break;
            case RowResult::Refused: {
                // With three rows selected the box offers Yes and No with No preselected; with one
                // it has only OK, so the No branch below cannot be taken.
                const bool offerOthers = state.selected > 1;
                const ui::Answer answer = ui::MsgBox(
                    outcome.refusal + (offerOthers ? QStringLiteral("\n\nУдалить остальные "
                                                                    "выделенные строки?")
                                                   : QString()),
                    ui::Icon::Warning, offerOthers ? ui::Buttons::YesNo : ui::Buttons::Ok, {},
                    offerOthers ? ui::DefaultButton::Second : ui::DefaultButton::First);
                if (answer == ui::Answer::No) {
                    return RunEnd::Finished;
                }
                --state.selected;
                break;
            }
            case RowResult::Skipped:
                break;
            case RowResult::StopLoop:
                return RunEnd::Finished;
            case RowResult::Abandon:
                return RunEnd::Abandoned;
        }
    }
    return RunEnd::Finished;
}

}  // namespace

RunEnd RunDeletionLoop(jet::Database& database, const DeletionInput& input,
                       const std::vector<SelectedRow>& rows, DeletionRunState& state) {
    // An agreement given in an earlier run does not count for this one.
    state.confirmed = false;
    // Each row's deletes are a savepoint of their own, all or nothing; the run's rows are
    // written to the file once, when the walk ends.
    try {
        jet::Transaction run(database);
        const RunEnd end = WalkRows(database, input, rows, state);
        // Reached for Abandoned too, so rows deleted before the user broke off stay deleted.
        run.Commit();
        return end;
    } catch (const jet::Error& error) {
        // The outer transaction was not committed, so rows already counted as deleted are still
        // there and the count must go back to zero.
        state.deleted = 0;
        state.somethingDeleted = false;
        ui::MsgBox(UnexpectedErrorMessage(error), ui::Icon::Critical);
        return RunEnd::Finished;
    }
}

}  // namespace refedit
