#include "decade_forms.h"

#include "decade_file.h"
#include "xlsx_difference.h"

PrintFormRequest DayFormRequest() {
    PrintFormRequest request;
    request.dayMenuId = File().dayMenuId;
    request.requirementId = File().requirementId;
    request.storeId = File().requirementStore;
    request.menuTypeStatus = WholeOf(
        "select t.status from type_menu t join day_menu d on d.id_type_menu = t.id where d.id = " +
        std::to_string(File().dayMenuId));
    return request;
}

std::string SavedFormsDifference(bool (*program)(const QString&), bool (*hand)(const QString&),
                                 const QString& stem) {
    const QString programFile = File().folder.filePath(stem + QStringLiteral("-program.xlsx"));
    const QString handFile = File().folder.filePath(stem + QStringLiteral("-hand.xlsx"));
    if (!program(programFile) || !hand(handFile)) {
        return "a side saved no file";
    }
    return XlsxDifference(programFile, handFile, {.valuesUnderMerges = false, .layout = false})
        .toStdString();
}

bool SidesAgree(benchmark::State& state, const std::string& difference) {
    if (!difference.empty()) {
        state.SkipWithError(
            ("the program and the hand-written side differ: " + difference).c_str());
        return false;
    }
    return true;
}
