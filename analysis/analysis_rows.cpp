#include "analysis/analysis_rows.h"

QString AnalysisText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}
