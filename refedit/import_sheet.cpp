#include "refedit/import_sheet.h"

#include "common/figure_text.h"
#include "common/ref_mode.h"
#include "platform/jet/error.h"
#include "platform/jet/types.h"
#include "platform/jet/value.h"
#include "platform/sheet/workbook.h"

namespace refedit {
namespace {

const QString kStockSheet = QStringLiteral("По приходам");

QString NumberText(double number) {
    return FigureText(number);
}

// The stored value as the user's regional settings write it.
QString ValueText(const sheet::CellValue& value) {
    switch (value.type()) {
        case sheet::CellValue::Type::Empty:
            return {};
        case sheet::CellValue::Type::Text:
        case sheet::CellValue::Type::Error:
            return value.text();
        case sheet::CellValue::Type::Boolean:
            return value.boolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case sheet::CellValue::Type::Number:
            break;
    }
    if (value.isDate()) {
        const QDateTime moment = value.toDateTime();
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("dd.MM.yyyy"))
                                            : moment.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
    }
    return NumberText(value.number());
}

// A stock number: the leading number of the text ("," read as "."), blanks inside it
// skipped, 0 without one, kept whole (a lot of 0,125 kg stays 0,125, as the lot card keeps
// it); empty when it lies past the range of a number.
QString StockNumberText(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    try {
        return NumberText(jet::Val(text));
    } catch (const jet::Error&) {
        return {};
    }
}

}  // namespace

ImportSheet ReadImportSheet(const QString& path, int mode, const ImportLayout& layout,
                            const std::vector<ImportField>& fields) {
    ImportSheet result;
    sheet::Workbook book;
    if (!book.open(path)) {
        result.status = ImportSheet::Status::Unreadable;
        result.error = book.lastError();
        return result;
    }
    sheet::Worksheet ws = book.ActiveSheet();
    if (mode == ref_mode::Stock) {
        ws = {};
        for (int i = 1; i <= book.sheetCount(); ++i) {
            if (book.Worksheets(i).name() == kStockSheet) {
                ws = book.Worksheets(i);
                break;
            }
        }
        if (!ws.isValid()) {
            result.status = ImportSheet::Status::NoStockSheet;
            return result;
        }
    }
    result.sheetName = ws.name();
    const sheet::Range last = ws.LastCell();
    const int lastRow = last.row();
    const int lastColumn = last.column();

    // The header row: the first row that holds a caption; a caption repeated takes its
    // rightmost cell.
    std::vector<int> sheetColumns(layout.size(), 0);
    int headerRow = 0;
    for (int r = 1; r <= lastRow && headerRow == 0; ++r) {
        for (int c = 1; c <= lastColumn; ++c) {
            const QString text = ValueText(ws.Cells(r, c).value()).trimmed();
            for (std::size_t k = 0; k < layout.size(); ++k) {
                if (text == layout[k].caption) {
                    sheetColumns[k] = c;
                    headerRow = r;
                }
            }
        }
    }
    for (std::size_t k = 0; k < layout.size(); ++k) {
        if (sheetColumns[k] == 0 && layout[k].requirement > 0) {
            result.missingCaptions << layout[k].caption;
        }
    }

    for (int r = headerRow + 1; r <= lastRow; ++r) {
        QStringList cells;
        for (std::size_t k = 0; k < layout.size(); ++k) {
            if (sheetColumns[k] == 0) {
                // A missing numeric column stays empty: its rows fail the check.
                cells << QString();
                continue;
            }
            QString text = ValueText(ws.Cells(r, sheetColumns[k]).value());
            const ImportField field = k < fields.size() ? fields[k] : ImportField{};
            if (field.type == jet::dbText && field.size > 0 && text.size() > field.size) {
                text.truncate(field.size);
            }
            if (mode == ref_mode::Stock && layout[k].numeric) {
                text = StockNumberText(text);
            }
            cells << text;
        }
        result.rows.push_back(cells);
        result.sheetRows.push_back(r);
    }
    return result;
}

}  // namespace refedit
