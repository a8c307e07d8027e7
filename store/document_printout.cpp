/*
 * Turns one stored store document into a filled, saved and opened workbook, or hands a day menu's
 * printout back to the caller. PrintStoreDocument drives the steps in order: rows first, then the
 * template, the header, the filled sheet and the save, so that nothing is asked about a template
 * until there are rows to print. Reading the rows can stop the printout, while a header that
 * cannot be read only leaves gaps in the form. The early exits before the save return the default
 * result, whose outcome is NotPrinted.
 */
#include "store/document_printout.h"

#include <QFileInfo>
#include <optional>

#include "common/engine_error_text.h"
#include "common/main_window_port.h"
#include "common/printout_files.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/sheet_helpers.h"
#include "common/skipped_error.h"
#include "common/sql_identifier.h"
#include "platform/sheet/workbook.h"
#include "store/document_layouts.h"
#include "store/document_printout_sheet.h"
#include "store/document_rows.h"

namespace {

// Builds the message from its parts and returns the user's answer; callers that only tell
// something use the default OK button and ignore the result.
ui::Answer Ask(ui::MessagePresenter& presenter, const QString& text, ui::Icon icon,
               ui::Buttons buttons = ui::Buttons::Ok,
               ui::DefaultButton defaultButton = ui::DefaultButton::First) {
    ui::Message message;
    message.text = text;
    message.icon = icon;
    message.buttons = buttons;
    message.defaultButton = defaultButton;
    return presenter.Show(message);
}

// "Фамилия И.О.": each initial only after the part before it.
std::optional<QString> DirectorName(const jet::Recordset& inf) {
    const auto part = [&](const char* field) {
        return inf.value(QString::fromLatin1(field)).toString().trimmed();
    };
    const QString surname = part("famdir");
    // A blank surname gives an empty string, not nullopt, so the director counts as read and the
    // sheet's cell is overwritten with empty text instead of keeping the template's.
    if (surname.isEmpty()) {
        return QString();
    }
    QString name = surname + QLatin1Char(' ');
    const QString given = part("imdir");
    if (given.isEmpty()) {
        return name;
    }
    // The initial is raised to upper case whatever the stored spelling: a given name "анна" with a
    // blank patronymic adds "А." and nothing more.
    name += given.left(1).toUpper() + QLatin1Char('.');
    const QString patronymic = part("otchdir");
    if (!patronymic.isEmpty()) {
        name += patronymic.left(1).toUpper() + QLatin1Char('.');
    }
    return name;
}

// The header as stored; each value that cannot be read is logged and left out, so its cell
// keeps what the template has.
PrintedHeader ReadHeader(jet::Database& database, const StoreDocumentLayout& layout,
                         std::int32_t documentId) {
    PrintedHeader header;
    // The institution's data and the document's own fields are read in two separate blocks, so an
    // error in the first still lets the second run. Within a block an error also drops the values
    // read after it, while those already set stay.
    SkipAndLogErrors([&] {
        jet::Recordset inf = database.OpenRecordset(QStringLiteral("select * from INF"),
                                                    jet::RecordsetType::Snapshot);
        if (inf.EOF_()) {
            return;
        }
        // A name stored on several lines becomes one line; only the CR LF pair is replaced.
        header.institution = inf.value(QStringLiteral("naim"))
                                 .toString()
                                 .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        header.director = DirectorName(inf);
    });
    SkipAndLogErrors([&] {
        // A table name cannot be a query parameter, so it goes through SqlIdentifier, while the id
        // is bound to the "?".
        jet::Recordset document = database.OpenRecordset(
            QStringLiteral("select * from ") + SqlIdentifier(layout.headerTable) +
                QStringLiteral(" where id=?"),
            {documentId}, jet::RecordsetType::Snapshot);
        if (document.EOF_()) {
            return;
        }
        header.number = document.value(QStringLiteral("№docum")).toString();
        // The date's field name differs by layout and is looked up by role. The role is taken as
        // present here, unlike the supplier's below, so a printed kind's layout has to have it.
        const jet::Value date =
            document.value(layout.header[layout.FieldOfRole(HeaderRole::Date)].field);
        if (!date.isNull()) {
            header.date = date.toDate();
        }
        // A layout without a supplier role gives a null value, so id_supplier is not asked of its
        // table and the lookup below is skipped.
        const jet::Value supplier = layout.FieldOfRole(HeaderRole::Supplier) < 0
                                        ? jet::Value()
                                        : document.value(QStringLiteral("id_supplier"));
        if (!supplier.isNull()) {
            header.supplier =
                LookupValue(database, QStringLiteral("select sname from supplier where id=?"),
                            {supplier}, QStringLiteral("sname"))
                    .toString();
        }
    });
    return header;
}

void ShowReadError(ui::MessagePresenter& presenter, const jet::Error& error) {
    Ask(presenter, EngineErrorText(error),
        ui::Icon::Information);
}

// The template, or an empty workbook when the user agrees to print without it; nothing when
// the user declines.
std::optional<sheet::Workbook> OpenTemplate(ui::MessagePresenter& presenter,
                                            const QString& templateName) {
    sheet::Workbook book;
    const QString path = TemplatePath(templateName);
    // The existence test comes first, so open is tried only on a file that is there; either
    // failure leads to the same question.
    if (QFileInfo::exists(path) && book.open(path)) {
        return book;
    }
    // A template that cannot be read is treated as a missing one.
    const ui::Answer answer =
        Ask(presenter,
            QStringLiteral("Шаблон документа не найден! Он должен находиться в файле \"") +
                templateName +
                QStringLiteral(".xltx\" в папке \"Шаблоны\". Выполнить печать без шаблона?"),
            ui::Icon::Warning, ui::Buttons::YesNo, ui::DefaultButton::Second);
    // No is the default button, and any answer but Yes stops the printout.
    if (answer != ui::Answer::Yes) {
        return std::nullopt;
    }
    // A new workbook is returned rather than `book`, on which an open may just have failed.
    return sheet::Workbook();
}

}  // namespace

// The empty word also serves PrintStoreDocument as the test for a kind it does not print. A new
// printed kind needs its word here and its rows in TableTopRow and SignaturesBottomRow.
QString PrintedKindWord(int kind) {
    switch (kind) {
        case ref_mode::Expenses:
            return QStringLiteral("Расход");
        case ref_mode::Receipts:
            return QStringLiteral("Приход");
        case ref_mode::WriteOffs:
            return QStringLiteral("Списание");
        case ref_mode::Orders:
            return QStringLiteral("Заказ");
        default:
            return QString();
    }
}

QString PrintedFileBaseName(int kind, const QString& number, const QDate& date) {
    // The number is copied because replace changes its string in place. An expense "12/3" of 5
    // March 2024 gives "Документ Расход №12 3 от 05.03.2024".
    QString name = QStringLiteral("Документ ") + PrintedKindWord(kind) + QStringLiteral(" №") +
                   QString(number).replace(QLatin1Char('/'), QLatin1Char(' ')) +
                   QStringLiteral(" от ") + date.toString(QStringLiteral("dd.MM.yyyy"));
    return CleanFileName(name);
}

StorePrintResult PrintStoreDocument(jet::Database& database, int kind, std::int32_t documentId,
                                    ui::MessagePresenter& presenter) {
    // Day menus have no word of their own, so they are let through by name; other kinds without
    // one end here with no message.
    if (kind != ref_mode::DayMenus && PrintedKindWord(kind).isEmpty()) {
        return {};
    }
    const QString currency = MainCurrencyShortName(database);
    const StoreDocumentLayout layout = DocumentLayout(kind, {currency, 0, {}});
    std::vector<DocumentPrintedRow> rows;
    try {
        const DocumentRows listed = ListDocumentRows(
            database, layout, {documentId, CostBasis::PlanCardCost, QDate::currentDate()},
            StoredRoundingDigits());
        // Checked before the day menu's question, so an empty day menu gets this warning too.
        if (listed.rows.empty()) {
            Ask(presenter,
                QStringLiteral("Печать невозможна, так как не заполнен документ. Сначала "
                               "заполните документ информацией, а потом повторите оперцию."),
                ui::Icon::Warning);
            return {};
        }
        // Each branch returns: a day menu has no printed word, and therefore no template name, for
        // the steps below.
        if (kind == ref_mode::DayMenus) {
            switch (Ask(presenter,
                        QStringLiteral("Печатать меню для родителей в Excel? \"Да\" - меню для "
                                       "родителей с калькуляцией, \"Нет\" - меню для родителей "
                                       "без калькуляции, \"Отмена\" - не печатать."),
                        ui::Icon::Question, ui::Buttons::YesNoCancel)) {
                case ui::Answer::Yes:
                    return {StorePrintOutcome::ParentsMenuWithCalculation, {}};
                case ui::Answer::No:
                    return {StorePrintOutcome::ParentsMenuWithoutCalculation, {}};
                default:
                    return {};
            }
        }
        // Write-off rows are queried afresh because they are also grouped by reason, which
        // GroupListRows does not fill; their list served only the emptiness check. The other kinds
        // merge neighbouring list rows: 2 and 3 of one product, unit and price print as 5.
        rows = kind == ref_mode::WriteOffs
                   ? WriteOffRows(database, documentId)
                   : GroupListRows(database, listed.rows, layout.ColumnOfRole(ColumnRole::Sum));
    } catch (const jet::Error& error) {
        ShowReadError(presenter, error);
        return {};
    }

    std::optional<sheet::Workbook> book =
        OpenTemplate(presenter, QStringLiteral("Документ ") + PrintedKindWord(kind));
    if (!book) {
        return {};
    }
    const PrintedHeader header = ReadHeader(database, layout, documentId);
    FillDocumentSheet(*book, kind, header, rows, currency);

    // A number or date that was not read leaves its place in the name blank, since an invalid
    // QDate formats as an empty string.
    const QString path = FreeDocumentPath(PrintedFileBaseName(
        kind, header.number.value_or(QString()), header.date.value_or(QDate())));
    // When the save fails the workbook is not shown and the result carries no path.
    if (!book->SaveAs(path)) {
        Ask(presenter,
            QStringLiteral("Печатная форма документа выполнена, но не сохранена в файле."),
            ui::Icon::Information);
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("Печатная форма документа выполнена, но не сохранена."));
        return {StorePrintOutcome::NotSaved, {}};
    }
    Ask(presenter,
        QStringLiteral("Печатная форма документа выполнена и сохранена в файле \"") +
            QFileInfo(path).fileName() + QStringLiteral("\"."),
        ui::Icon::Information);
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Печатная форма документа выполнена."));
    // The workbook is shown last, after the message is answered and the status line set.
    book->Show();
    return {StorePrintOutcome::Saved, path};
}
