/*
 * Walks the rows of a card once and decides, row by row, whether the save may go on. CheckFields
 * puts each row through three tests: unseen characters, then the test that CheckRow picks by kind,
 * then the range of its figure or date. A test answers nullopt to go on, or a SaveStop naming the
 * row to focus, after the user has seen a message. The database is only read here, for the
 * duplicate tests.
 */
#include <QTime>

#include "common/figure_bounds.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/table_registry.h"
#include "common/unseen_characters.h"
#include "recordcard/record_save_run.h"

// The common field checks of a changed card: required rows, list choices, numbers and
// uniqueness, in row order; the first row that fails stops the save.

namespace {

QString Caption(const CardField& field) {
    return field.row.caption;
}

SaveStop RefuseSave(const QString& message, int field) {
    ui::MsgBox(message, ui::Icon::Warning);
    return SaveStop{SaveFocus{field}};
}

// Rows of `sql` with `parameters` bound: whether any is found.
bool Found(SaveRun& run, const QString& sql, const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = run.db.OpenRecordset(sql, parameters);
    return !rows.EOF_();
}

// The duplicate test of a required-unique list row of a new row or copy.
bool ListRowDuplicate(SaveRun& run, int i) {
    const int mode = run.state.mode;
    const FieldRole role = run.state.fields[static_cast<std::size_t>(i)].row.role;
    if (mode == ref_mode::Replacements && role == FieldRole::Substitute) {
        // The pair is tested in one direction: a stored substitute 8 for product 5 refuses the
        // same pair again, while substitute 5 for product 8 still passes.
        return Found(
            run,
            QStringLiteral(
                "SELECT * FROM replace WHERE replace.id_product_replace=? and id_product=?"),
            {jet::Value(run.chosenId(FieldRole::Substitute)),
             jet::Value(run.chosenId(FieldRole::Product))});
    }
    if (mode == ref_mode::Norms && role == FieldRole::Product) {
        // The norm's product group is its freely typed row.
        return Found(run,
                     QStringLiteral(
                         "SELECT * FROM norms WHERE id_type_eating=? and id_product=? and gname=?"),
                     {jet::Value(run.chosenId(FieldRole::EaterType)),
                      jet::Value(run.chosenId(FieldRole::Product)),
                      jet::Value(run.state.textWith(FieldRole::FreeText))});
    }
    if (mode == ref_mode::DishVolumes && role == FieldRole::Meal) {
        return Found(
            run,
            QStringLiteral("SELECT * FROM sobblud WHERE sobblud.id_type_eating=? and id_eating=?"),
            {jet::Value(run.chosenId(FieldRole::EaterType)),
             jet::Value(run.chosenId(FieldRole::Meal))});
    }
    return false;
}

SaveCheck CheckListRow(SaveRun& run, int i) {
    const RecordCardState& state = run.state;
    const CardField& field = state.fields[static_cast<std::size_t>(i)];
    const bool commentLine = state.mode == ref_mode::Recipes && state.recipeLineIsComment;
    // On a comment line this row carries the comment itself, so typed text is enough and no list
    // item has to be chosen; the return also skips the duplicate test.
    if (commentLine && field.row.role == FieldRole::FreeText) {
        if (field.text.trimmed().isEmpty()) {
            return RefuseSave(QStringLiteral("Необходимо обязательно ввести комментарий."), i);
        }
        return std::nullopt;
    }
    // Both are needed: an item must be chosen and its text must not be blank. The main line of a
    // comment line is excused from both.
    if (!(commentLine && field.row.role == FieldRole::MainLine) &&
        (field.listIndex < 0 || field.text.trimmed().isEmpty())) {
        return RefuseSave(UnchosenListMessage(Caption(field)), i);
    }
    // Rows being edited skip this test, since the queries do not leave out the card's own id and
    // would find the stored row itself.
    if (field.row.required == 2 && run.addsRow() && ListRowDuplicate(run, i)) {
        return RefuseSave(TakenValueMessage(field.text.trimmed(), Caption(field)) +
                              QStringLiteral("Измените введенное значение."),
                          i);
    }
    return std::nullopt;
}

// Whether 0 is a valid value of decimal row `i`.
bool ZeroAccepted(const SaveRun& run, int i) {
    const int mode = run.state.mode;
    const QString column = run.state.fields[static_cast<std::size_t>(i)].row.column.toLower();
    // In recipes the weight rows are settled here alone: 0 passes with CommentLine checked and
    // fails without it.
    if (mode == ref_mode::Recipes && IsRecipeWeight(run.state.fields[static_cast<std::size_t>(i)].row)) {
        return run.checked(FieldRole::CommentLine);
    }
    if (mode == ref_mode::Stock || mode == ref_mode::Receipts || mode == ref_mode::Orders) {
        return column == QLatin1String("cost") || column == QLatin1String("sum");
    }
    return mode == ref_mode::Norms && column == QLatin1String("norm");
}

// Kind 1 takes any number that parses and has no test for 0; kind 2 is an amount that must not be
// 0 unless the mode or ZeroAccepted allows it; kind 3 is a time of day; other kinds take any text.
bool NumberPasses(const SaveRun& run, int i, const QString& text) {
    double number = 0;
    switch (run.state.fields[static_cast<std::size_t>(i)].row.numberKind) {
        case 1:
            return jet::ParseNumber(text, &number);
        case 2:
            if (!ParseCardAmount(text, &number)) {
                return false;
            }
            return number != 0 || run.state.mode == ref_mode::Dishes || ZeroAccepted(run, i);
        case 3:
            // Hours and minutes are split by a colon and seconds may follow: 7:30 and 7:30:15
            // pass, 7.30 and 25:00 do not.
            return QTime::fromString(text, QStringLiteral("H:mm")).isValid() ||
                   QTime::fromString(text, QStringLiteral("H:mm:ss")).isValid();
        default:
            return true;
    }
}

// Another row of the mode's table holding the same value; the changed row itself is left out,
// the row a copy was made from is not.
bool TextDuplicate(SaveRun& run, int i, const QString& text) {
    const int mode = run.state.mode;
    const QString table = ProgramTables().tableName[static_cast<std::size_t>(mode)];
    const QString key = ProgramTables().keyField[static_cast<std::size_t>(mode)];
    const QString column = run.state.fields[static_cast<std::size_t>(i)].row.column;
    const bool whole = run.state.fields[static_cast<std::size_t>(i)].row.numberKind == 1;
    QString sql = QStringLiteral("SELECT %1.%2 AS found FROM %1 WHERE %1.%2=?").arg(table, column);
    std::vector<jet::Value> parameters;
    double number = 0;
    if (whole) {
        // The result is not tested because CheckTextRow calls this only after NumberPasses has
        // parsed the same text.
        jet::ParseNumber(text, &number);
        parameters.push_back(jet::Value(number));
    } else {
        parameters.push_back(jet::Value(text));
    }
    if (!run.state.copy) {
        sql += QStringLiteral(" AND %1.%2<>?").arg(table, key);
        parameters.push_back(jet::Value(run.state.recordId));
    }
    jet::Recordset rows = run.db.OpenRecordset(sql, parameters);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value found = rows.value(0);
        // The query supplies the candidates and this comparison decides: whole numbers by value,
        // text without regard to case, so Soup equals SOUP.
        if (whole ? found.toDouble() == number : found.toString().toUpper() == text.toUpper()) {
            return true;
        }
    }
    return false;
}

// Blank, then malformed, then taken: this order lets the duplicate query rely on text that has
// already passed its number test. Spaces alone count as blank, because the trimmed text is tested.
SaveCheck CheckTextRow(SaveRun& run, int i) {
    const RecordCardState& state = run.state;
    const CardField& field = state.fields[static_cast<std::size_t>(i)];
    const QString text = field.text.trimmed();
    // A recipe line checked as a comment needs no weight, so an empty one gets past the blank
    // test; it still goes through NumberPasses.
    const bool quantityOfComment = state.mode == ref_mode::Recipes && IsRecipeWeight(field.row) &&
                                   run.checked(FieldRole::CommentLine);
    if (text.isEmpty() && !quantityOfComment) {
        return RefuseSave(BlankFieldMessage(Caption(field)), i);
    }
    if (!NumberPasses(run, i, text)) {
        return RefuseSave(WrongValueMessage(text, Caption(field)), i);
    }
    if (field.row.required != 2 || !TextDuplicate(run, i, text)) {
        return std::nullopt;
    }
    // A dish's name may repeat once the user agrees.
    if (state.mode == ref_mode::Dishes || field.row.role == FieldRole::DishName) {
        // Asked for each unique text row in Dishes mode, and for a DishName row in other modes;
        // other unique rows are refused outright below.
        const ui::Answer answer = ui::MsgBox(
            TakenValueMessage(text, Caption(field)) + QStringLiteral("Продолжить сохранение?"),
            ui::Icon::None, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes) {
            return std::nullopt;
        }
        // The question has already told the user that the value is taken, so this stop sets the
        // focus without a second message.
        return SaveStop{SaveFocus{i}};
    }
    return RefuseSave(
        TakenValueMessage(text, Caption(field)) + QStringLiteral("Измените введенное значение."), i);
}

// The amounts of a menu-requirement cell may be left blank, but what is typed must be an amount.
SaveCheck CheckOptionalAmount(SaveRun& run, int i) {
    const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
    const FieldRole role = field.row.role;
    const bool amount = role == FieldRole::GrossPerEater || role == FieldRole::GrossTotal ||
                        role == FieldRole::NetPerEater || role == FieldRole::NetTotal;
    const QString text = field.text.trimmed();
    double number = 0;
    if (!amount || text.isEmpty() || ParseCardAmount(text, &number)) {
        return std::nullopt;
    }
    return RefuseSave(WrongValueMessage(text, Caption(field)), i);
}

// A number row of a kind of figure holds one within that kind's range, and a set date one
// within the program's years. A row the card shows disabled (the unchosen one of exact and
// interval) is neither written nor checked; a blank row is the required rows' concern.
SaveCheck CheckBounds(SaveRun& run, int i) {
    const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
    if (!field.enabled) {
        return std::nullopt;
    }
    if (field.row.kind == ControlKind::Date) {
        const QDate date = field.dateTime.date();
        if (!field.dateTime.isValid() || DateWithinBounds(date)) {
            return std::nullopt;
        }
        return RefuseSave(
            WrongValueMessage(date.toString(QStringLiteral("dd.MM.yyyy")), Caption(field)), i);
    }
    const QString text = field.text.trimmed();
    // The figure must be known to be set before it is dereferenced below; a row without one has no
    // range to keep.
    if (!field.row.figure || text.isEmpty()) {
        return std::nullopt;
    }
    double number = 0;
    // Text that does not parse fails here as well, which catches an optional figure row that
    // CheckOptionalAmount lets through, for example abc in a row outside its four roles.
    if (jet::ParseNumber(text, &number) && FigureWithinBounds(*field.row.figure, number)) {
        return std::nullopt;
    }
    return RefuseSave(WrongValueMessage(text, Caption(field)), i);
}

// No text row holds a control or bidirectional character, whether it is required or not.
SaveCheck CheckUnseenCharacters(SaveRun& run, int i) {
    const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
    const ControlKind kind = field.row.kind;
    if (kind != ControlKind::Text && kind != ControlKind::LongText) {
        return std::nullopt;
    }
    const LineBreaks lineBreaks =
        kind == ControlKind::LongText ? LineBreaks::Allowed : LineBreaks::Refused;
    // The raw text is tested, since trimming would hide a line break at either end.
    if (!HoldsUnseenCharacters(field.text, lineBreaks)) {
        return std::nullopt;
    }
    return RefuseSave(UnseenCharactersMessage(field.text, Caption(field), lineBreaks), i);
}

// The required value is a level: 0 is optional, 2 is also unique, others just have to be filled
// in. Kinds other than list and text pass here, so a required date meets its only test in
// CheckBounds.
SaveCheck CheckRow(SaveRun& run, int i) {
    const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
    if (field.row.required == 0) {
        return CheckOptionalAmount(run, i);
    }
    if (field.row.kind == ControlKind::List) {
        return CheckListRow(run, i);
    }
    if (field.row.kind == ControlKind::Text || field.row.kind == ControlKind::LongText) {
        return CheckTextRow(run, i);
    }
    return std::nullopt;
}

}  // namespace

SaveCheck CheckFields(SaveRun& run) {
    for (int i = 0; i < run.state.fieldCount(); ++i) {
        if (SaveCheck stop = CheckUnseenCharacters(run, i)) {
            return stop;
        }
        if (SaveCheck stop = CheckRow(run, i)) {
            return stop;
        }
        // Comes last because it lets blank rows pass and relies on CheckRow having refused a blank
        // required one.
        if (SaveCheck stop = CheckBounds(run, i)) {
            return stop;
        }
    }
    return std::nullopt;
}
