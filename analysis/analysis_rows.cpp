#include "analysis/analysis_rows.h"

QString AnalysisText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

QString AnalysisNumber(double value) {
    if (value == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}
