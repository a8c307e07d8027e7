#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"
#include "printforms/form_sheet.h"

// The main menu's reports on the forms' common frame: a report may fill several sheets, each
// with rows 1–3 and the signatures.

// A signature line; without a signatory the line is left for a name written by hand.
struct ReportSignature {
    QString role;
    std::optional<Signatory> who;
};

struct ReportFrame {
    QString name;        // the report's template is "<name> (шаблон)"
    QString title;       // row 1; empty keeps the template's
    QString parameters;  // row 3
    QString fileName;    // the saved file's name without extension
    std::vector<ReportSignature> signatures;
};

// Fills the sheet's table and answers the row after it, or 0 when there is nothing to print.
using ReportFill = std::function<int(sheet::Workbook& book, sheet::Worksheet ws)>;

// A filled sheet and the row after its table; the heading and the signatures start in column
// `left` (the signatures in `signaturesLeft` where that is set), and the signatures keep to
// the page of row `tableEnd` (0: the row before `row`).
struct SheetEnd {
    sheet::Worksheet ws;
    int row = 0;
    int left = 1;
    int tableEnd = 0;
    int signaturesLeft = 0;
};
// Fills the sheets of a printout of several; none when there is nothing to print.
using ReportSheetsFill = std::function<std::vector<SheetEnd>(sheet::Workbook& book)>;

// Prints the report by PrintForm: rows 1–3 and the signatures go on every filled sheet; nothing
// to print is told and makes nothing. True when saved.
bool PrintReport(jet::Database& database, const ReportFrame& frame, const ReportFill& fill);
bool PrintReportSheets(jet::Database& database, const ReportFrame& frame,
                       const ReportSheetsFill& fill);

// "склад «<name>»", or "все склады" for 0.
QString StoreText(jet::Database& database, std::int32_t storeId);

// "с dd.MM.yyyy по dd.MM.yyyy".
QString PeriodText(const QDate& start, const QDate& end);
