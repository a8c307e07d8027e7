// Turns the readable description of a printout template into the template file the program
// ships: make_sheet_template <description.json> <template.xltx>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "platform/locale/numeric_locale.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    if (arguments.size() != 3) {
        errors << "usage: make_sheet_template <description.json> <template.xltx>\n";
        return 2;
    }
    QFile source(arguments[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        errors << arguments[1] << ": " << source.errorString() << "\n";
        return 1;
    }
    sheet::Workbook workbook;
    QString error;
    if (!sheet::BuildFromDescription(source.readAll(), &workbook, &error)) {
        errors << arguments[1] << ": " << error << "\n";
        return 1;
    }
    if (!workbook.SaveAs(arguments[2])) {
        errors << arguments[2] << ": " << workbook.lastError() << "\n";
        return 1;
    }
    return 0;
}
