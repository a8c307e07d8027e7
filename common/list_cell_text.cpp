#include "common/list_cell_text.h"

#include "common/figure_text.h"

double CellNumber(const QString& text) {
    return jet::ValLocal(text);
}

QString CellText(const jet::Value& value) {
    if (value.type() == jet::ValueType::Double) {
        return FigureText(value.toDouble());
    }
    QString text = value.toString();
    // Only stored texts can hold line breaks, and most have none: spare the search for pairs.
    if (value.type() == jet::ValueType::Text && text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    return text;
}
