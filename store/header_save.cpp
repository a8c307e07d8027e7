#include "store/header_save.h"

#include "common/document_numbering.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/sql_identifier.h"
#include "common/unseen_characters.h"
#include "store/save_error.h"

namespace {

void Refuse(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning);
}

QString TooLongMessage(const QString& caption, int size) {
    return QStringLiteral("Поле ") + ui::Quoted(caption) +
           QStringLiteral(" вмещает не больше %1 символов. Измените введенное значение.").arg(size);
}

QString TakenPrefix(const QString& number, const QString& caption) {
    return QStringLiteral("Значение ") + ui::Quoted(number) + QStringLiteral(" поля ") +
           ui::Quoted(caption) + QStringLiteral(" уже имеется в другом документе.");
}

QString DuplicateMessage(const QString& number, const QString& caption) {
    return TakenPrefix(number, caption) + QStringLiteral(" Измените введенное значение.");
}

QString OfferMessage(const QString& number, const QString& caption, const QString& next) {
    return TakenPrefix(number, caption) + QStringLiteral(" Следующий номер документа ") +
           ui::Quoted(next) +
           QStringLiteral("? \"Да\" - заменить автоматически, \"Нет\" - изменить вручную.");
}

// The numbers a header's number must differ from: those of its kind dated in its year.
class YearNumbers {
public:
    YearNumbers(jet::Database& database, const StoreDocumentLayout& layout, const QString& field,
                const QDate& date)
        : database_(database),
          table_(SqlIdentifier(layout.headerTable)),
          field_(SqlIdentifier(field)),
          year_(DatedInYearOf(SqlIdentifier(DateField(layout)), date)) {}

    bool Taken(const QString& number, std::int32_t excludedId) {
        QString sql = QStringLiteral("select id from ") + table_ + QStringLiteral(" where ucase(") +
                      field_ + QStringLiteral(")=ucase(?) and ") + year_;
        std::vector<jet::Value> parameters{jet::Value(number)};
        if (excludedId > 0) {
            sql += QStringLiteral(" and id<>?");
            parameters.emplace_back(excludedId);
        }
        return !database_.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot).EOF_();
    }

    // The year's largest number by value, increased.
    QString Next() {
        jet::Recordset largest = database_.OpenRecordset(
            QStringLiteral("select ") + field_ + QStringLiteral(" as n from ") + table_ +
                QStringLiteral(" where ") + year_ + QStringLiteral(" order by val(") + field_ +
                QStringLiteral(") desc"),
            jet::RecordsetType::Snapshot);
        QString text = largest.EOF_() ? QString() : largest.value(QStringLiteral("n")).toString();
        if (text.trimmed().isEmpty()) {
            text = QStringLiteral("0");
        }
        return IncrementNumberText(text);
    }

private:
    static QString DateField(const StoreDocumentLayout& layout) {
        const int index = layout.FieldOfRole(HeaderRole::Date);
        return index < 0 ? QStringLiteral("id") : layout.header[index].field;
    }

    jet::Database& database_;
    QString table_;
    QString field_;
    QString year_;
};

QDate DocumentDate(const StoreDocumentLayout& layout, const HeaderSaveRequest& request) {
    const int index = layout.FieldOfRole(HeaderRole::Date);
    const QDate date = index >= 0 ? request.fields[index].date : QDate();
    return date.isValid() ? date : QDate::currentDate();
}

QTime DocumentTime(const StoreDocumentLayout& layout, const HeaderSaveRequest& request) {
    const int index = layout.FieldOfRole(HeaderRole::Time);
    return index >= 0 ? request.fields[index].time : QTime();
}

jet::Value TimeValue(const QTime& time) {
    return time.isValid() ? jet::Value::Date(time.msecsSinceStartOfDay() / 86400000.0)
                          : jet::Value();
}

jet::Value TrimmedOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? jet::Value() : jet::Value(trimmed);
}

bool ReplacesSilently(const StoreDocumentLayout& layout, const HeaderSaveRequest& request) {
    return (request.copy && layout.kind != ref_mode::DayMenus) ||
           (layout.kind == ref_mode::Expenses && request.autoExpense) ||
           (layout.kind == ref_mode::WriteOffs && request.documentId == 0);
}

// The number check of field `i`; false when it refused (and told the user).
bool NumberIsFree(jet::Database& database, const StoreDocumentLayout& layout,
                  HeaderSaveRequest& request, int i) {
    const HeaderField& field = layout.header[i];
    YearNumbers numbers(database, layout, field.field, DocumentDate(layout, request));
    const std::int32_t excluded = request.copy ? 0 : request.documentId;
    for (int attempt = 0; attempt < kNumberTries; ++attempt) {
        const QString number = request.fields[i].text.trimmed();
        if (!numbers.Taken(number, excluded)) {
            return true;
        }
        if (i != layout.FieldOfRole(HeaderRole::Number)) {
            Refuse(DuplicateMessage(number, field.caption));
            return false;
        }
        const QString next = numbers.Next();
        if (!ReplacesSilently(layout, request) &&
            ui::MsgBox(OfferMessage(number, field.caption, next), ui::Icon::Warning,
                       ui::Buttons::YesNo) != ui::Answer::Yes) {
            return false;
        }
        request.fields[i].text = next;
    }
    Refuse(DuplicateMessage(request.fields[i].text.trimmed(), field.caption));
    return false;
}

// The field that refuses the header, or -1 when every check passed.
int RefusedField(jet::Database& database, const StoreDocumentLayout& layout,
                 HeaderSaveRequest& request) {
    for (int i = 0; i < static_cast<int>(layout.header.size()); ++i) {
        const HeaderField& field = layout.header[i];
        // The window has selected the item a typed text names, or emptied the text.
        if (field.required != 0 && field.control == HeaderControl::Combo &&
            !request.fields[i].choiceId && request.fields[i].text.trimmed().isEmpty()) {
            Refuse(UnchosenListMessage(field.caption));
            return i;
        }
        const bool textBox =
            field.control == HeaderControl::Text || field.control == HeaderControl::TwoRowText;
        if (field.control == HeaderControl::Text && HoldsUnseenCharacters(request.fields[i].text)) {
            Refuse(UnseenCharactersMessage(request.fields[i].text, field.caption));
            return i;
        }
        if (textBox && field.sizeOrList > 0 &&
            request.fields[i].text.trimmed().size() > field.sizeOrList) {
            Refuse(TooLongMessage(field.caption, field.sizeOrList));
            return i;
        }
        if (field.required == 0 || !textBox) {
            continue;
        }
        if (request.fields[i].text.trimmed().isEmpty()) {
            Refuse(BlankFieldMessage(field.caption));
            return i;
        }
        if (field.required == 2 && !NumberIsFree(database, layout, request, i)) {
            return i;
        }
    }
    return -1;
}

jet::Value FieldValue(const HeaderField& field, const HeaderFieldValue& value) {
    // A norm's group is kept by name, typed or chosen, and its norm as a number.
    if (field.role == HeaderRole::ProductGroup) {
        return TrimmedOrNull(value.text);
    }
    if (field.role == HeaderRole::GroupNorm) {
        return jet::Value(NormValue(value.text));
    }
    switch (field.control) {
        case HeaderControl::Text:
        case HeaderControl::TwoRowText:
            return TrimmedOrNull(value.text);
        case HeaderControl::Combo:
            return jet::Value(value.choiceId.value_or(0));
        case HeaderControl::Check:
            return jet::Value(value.checked);
        case HeaderControl::Date:
            return value.date.isValid() ? jet::Value::Date(value.date) : jet::Value();
        case HeaderControl::Time:
            return TimeValue(value.time);
    }
    return {};
}

// The type of menu of a new day menu: that of the first plan day of its list, else the given.
std::int32_t NewDayMenuType(const StoreDocumentLayout& layout, const HeaderSaveRequest& request) {
    const int index = layout.FieldOfRole(HeaderRole::MenuType);
    if (index >= 0) {
        const QString first = request.fields[index].text.section(QLatin1Char('/'), 0, 0);
        bool parsed = false;
        const int type = first.section(QLatin1Char('*'), 0, 0).trimmed().toInt(&parsed);
        if (parsed && first.contains(QLatin1Char('*')) && type > 0) {
            return type;
        }
    }
    return request.dayMenuTypeId;
}

jet::Value SourceValue(jet::Database& database, const StoreDocumentLayout& layout,
                       std::int32_t sourceId, const QString& field) {
    jet::Recordset source = database.OpenRecordset(
        QStringLiteral("select * from ") + SqlIdentifier(layout.headerTable) +
            QStringLiteral(" where id=?"),
        {jet::Value(sourceId)}, jet::RecordsetType::Snapshot);
    return source.EOF_() ? jet::Value() : source.value(field);
}

// A stored receipt whose date changed takes its lots along to the new date and time.
void RedateReceiptLots(jet::Database& database, const StoreDocumentLayout& layout,
                       const HeaderSaveRequest& request) {
    const QDate date = DocumentDate(layout, request);
    const QDate stored =
        SourceValue(database, layout, request.documentId, QStringLiteral("rdate")).toDate();
    if (stored == date) {
        return;
    }
    database.Execute(QStringLiteral("update storage set rddate=?, rdtime=? where id_receipt=?"),
                     {jet::Value::Date(date), TimeValue(DocumentTime(layout, request)),
                      jet::Value(request.documentId)});
}

std::int32_t WriteHeader(jet::Database& database, const StoreDocumentLayout& layout,
                         const HeaderSaveRequest& request) {
    const bool creates = request.documentId == 0 || request.copy;
    const QString table = SqlIdentifier(layout.headerTable);
    jet::Transaction transaction(database);
    if (layout.kind == ref_mode::Receipts && !creates) {
        RedateReceiptLots(database, layout, request);
    }
    jet::Recordset header;
    if (creates) {
        header = database.OpenRecordset(QStringLiteral("select * from ") + table +
                                        QStringLiteral(" where id=0"));
        header.AddNew();
    } else {
        header = database.OpenRecordset(
            QStringLiteral("select * from ") + table + QStringLiteral(" where id=?"),
            {jet::Value(request.documentId)});
        header.Edit();
    }
    const std::int32_t id = header.value(QStringLiteral("id")).toInt();
    for (std::size_t i = 0; i < layout.header.size(); ++i) {
        const HeaderField& field = layout.header[i];
        // A day menu's grouping is shown from its type of menu, not kept in the header.
        if (header.fieldIndex(field.field) >= 0) {
            header.setValue(field.field, FieldValue(field, request.fields[i]));
        }
    }
    if (layout.kind == ref_mode::DayMenus && creates) {
        header.setValue(QStringLiteral("id_type_menu"),
                        request.copy ? SourceValue(database, layout, request.copySourceId,
                                                   QStringLiteral("id_type_menu"))
                                     : jet::Value(NewDayMenuType(layout, request)));
    }
    if (layout.kind == ref_mode::Norms) {
        // A norm has neither sum nor comment.
    } else if (request.copy) {
        header.setValue(QStringLiteral("sum"),
                        SourceValue(database, layout, request.copySourceId, QStringLiteral("sum")));
    } else if (creates) {
        header.setValue(QStringLiteral("sum"), 0);
    }
    if (layout.kind != ref_mode::Norms) {
        header.setValue(QStringLiteral("comment"), TrimmedOrNull(request.comment));
    }
    header.Update();
    header.Close();
    transaction.Commit();
    return id;
}

HeaderSaveResult Outcome(HeaderSaveOutcome outcome, std::int32_t documentId, int focusField) {
    HeaderSaveResult result;
    result.outcome = outcome;
    result.documentId = documentId;
    result.focusField = focusField;
    return result;
}

// A norm's group steps and its write, all or nothing.
HeaderSaveResult SaveNorm(jet::Database& database, const StoreDocumentLayout& layout,
                          HeaderSaveRequest& request) {
    HeaderSaveResult result =
        Outcome(HeaderSaveOutcome::Refused, request.copy ? 0 : request.documentId, -1);
    jet::Transaction transaction(database);
    NormStepsResult steps =
        RunNormGroupSteps(database, layout, request.documentId, request.fields, request.norm);
    request.fields[layout.FieldOfRole(HeaderRole::GroupNorm)].text = steps.normText;
    result.focusField = steps.focusField;
    result.closeEditor = steps.outcome == NormStepsOutcome::CloseEditor;
    const bool proceed = steps.outcome == NormStepsOutcome::Proceed;
    result.norm = std::move(steps);
    if (!proceed) {
        return result;
    }
    result.documentId = WriteHeader(database, layout, request);
    transaction.Commit();
    result.outcome = HeaderSaveOutcome::Saved;
    const int eaterField = layout.FieldOfRole(HeaderRole::EaterType);
    result.listFilterId = request.fields[eaterField].choiceId.value_or(0);
    return result;
}

// A new expense that the program writes without the user and that has no number yet takes the
// next number of its own date's year.
void NumberAutoExpense(jet::Database& database, const StoreDocumentLayout& layout,
                       HeaderSaveRequest& request) {
    const int number = layout.FieldOfRole(HeaderRole::Number);
    if (layout.kind != ref_mode::Expenses || !request.autoExpense || request.documentId != 0 ||
        number < 0 || !request.fields[number].text.trimmed().isEmpty()) {
        return;
    }
    request.fields[number].text =
        YearNumbers(database, layout, layout.header[number].field, DocumentDate(layout, request))
            .Next();
}

}  // namespace

HeaderSaveResult SaveHeaderOrThrow(jet::Database& database, const StoreDocumentLayout& layout,
                                   HeaderSaveRequest& request) {
    if (!request.modified) {
        return Outcome(HeaderSaveOutcome::Unchanged, request.documentId, -1);
    }
    NumberAutoExpense(database, layout, request);
    const int refused = RefusedField(database, layout, request);
    if (refused >= 0) {
        return Outcome(HeaderSaveOutcome::Refused, request.copy ? 0 : request.documentId, refused);
    }
    if (layout.kind == ref_mode::Norms) {
        return SaveNorm(database, layout, request);
    }
    return Outcome(HeaderSaveOutcome::Saved, WriteHeader(database, layout, request), -1);
}

HeaderSaveResult SaveHeader(jet::Database& database, const StoreDocumentLayout& layout,
                            HeaderSaveRequest& request) {
    try {
        return SaveHeaderOrThrow(database, layout, request);
    } catch (const jet::Error& error) {
        ShowDocumentSaveError(error, layout.kind == ref_mode::Norms);
        return Outcome(HeaderSaveOutcome::Failed, request.copy ? 0 : request.documentId, -1);
    }
}
