#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/sheet/workbook.h"

// What the main menu's reports share: the template, rows 1–3, the signatures and the save.

// A signature line "<role> ________ <Фамилия И. О.>"; `person` is the INF suffix of the name
// ("Dir", "B", "K", "P", "MS", "Mat"), empty for a line the commission signs by hand.
struct Signature {
    QString role;
    QString person;
};

struct ReportFrame {
    QString templateName;  // "<caption> (шаблон)" in the templates folder
    QString title;         // row 1; empty keeps the template's
    QString parameters;    // row 3
    QString fileName;      // the saved file's name without extension
    std::vector<Signature> signatures;
};

// Fills the sheet's table and answers the row after it, or 0 when there is nothing to print.
using ReportFill = std::function<int(sheet::Workbook& book, sheet::Worksheet ws)>;

// A filled sheet and the row after its table.
struct SheetEnd {
    sheet::Worksheet ws;
    int row = 0;
};
// Fills the sheets of a printout of several; none when there is nothing to print.
using ReportSheetsFill = std::function<std::vector<SheetEnd>(sheet::Workbook& book)>;

// Opens the template, fills it and saves the printout: rows 1–3 and the signatures go on
// every filled sheet. A template that is missing or cannot be read, or a fill with nothing
// to print, is told and makes nothing. True when saved.
bool PrintReport(jet::Database& database, const ReportFrame& frame, const ReportFill& fill);
bool PrintReportSheets(jet::Database& database, const ReportFrame& frame,
                       const ReportSheetsFill& fill);

// The store's name; "склад «<name>»", or "все склады" for 0.
QString StoreName(jet::Database& database, std::int32_t storeId);
QString StoreText(jet::Database& database, std::int32_t storeId);

// "с dd.MM.yyyy по dd.MM.yyyy".
QString PeriodText(const QDate& start, const QDate& end);
