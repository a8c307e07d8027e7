#pragma once

#include <QString>
#include <QStringList>

#include "analysis/analysis_rows.h"

// The printout of the norms or energy analysis: the window's caption as the title, the analysed
// period, the main list, then the detail list under the day or factor it shows; bold and red
// cells as the lists show them, borders on every cell of both tables.
struct AnalysisPrintout {
    QString templateName;  // "Шаблоны/<name>.xltx" in the program folder
    QString title;
    QString period;
    QStringList mainCaptions;  // list columns 1 on
    AnalysisRows main;
    QString detailHeading;
    QStringList detailCaptions;
    AnalysisRows detail;
};

// Fills the template, saves the workbook under the first free name of `title` in the documents
// folder and opens it. The saved file's path; empty when the template cannot be read (`error`
// says so) or the file cannot be written.
QString WriteAnalysisPrintout(const AnalysisPrintout& printout, QString* error);
