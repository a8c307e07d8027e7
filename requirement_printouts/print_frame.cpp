/*
 * Takes one printout from its first check to the opened file. PrintRequirement runs the steps in a
 * fixed order: first step, template file, database checks, opening, fill, finish, page count,
 * save. A refusal before the save ends in a warning and an empty path, while a first step that
 * declines ends the run silently. The layout's own work comes in through the RequirementPrintout
 * callbacks, and fill and finish share one RequirementPrintRun.
 */
#include "requirement_printouts/print_frame.h"

#include <QFileInfo>
#include <optional>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/printout_files.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_settings.h"

namespace {

const QString kFormWord = QStringLiteral("Печатная форма меню-требования ");

// A single number of the first row, 0 when there is none.
double FirstNumber(jet::Database& database, const QString& sql, std::int32_t id) {
    jet::Recordset rs = database.OpenRecordset(sql, {jet::Value(id)});
    return rs.EOF_() ? 0 : rs.value(0).toDouble();
}

// Why the requirement cannot be printed, or nothing. Throws jet::Error when it cannot read.
std::optional<QString> Refusal(jet::Database& database, const RequirementPrintTarget& target) {
    // The join to type_eating leaves out quantities whose type has no row there, and quantities of
    // 0 do not count either.
    const double eaters = FirstNumber(
        database,
        QStringLiteral("select count(type_eating.id) as r from quantity_eating as q, "
                       "day_menu_point as dm, type_eating where dm.id=q.id_day_menu_point and "
                       "dm.id_day_menu=? and quantity>0 and type_eating.id=q.id_type_eating"),
        target.dayMenuId);
    if (eaters == 0) {
        return QStringLiteral("Печать невозможна! Нет активных типов довольствующихся!");
    }
    // An id of 0 is refused without a query. The checks go from the day menu to the requirement to
    // its lines, and only the first failure is told.
    if (target.requirementId == 0 ||
        FirstNumber(database, QStringLiteral("select count(*) from menutr where idm=?"),
                    target.requirementId) == 0) {
        return QStringLiteral("Печать невозможна! Меню-требование не сохранено.");
    }
    if (FirstNumber(database, QStringLiteral("select count(*) from menutr_point where idm=?"),
                    target.requirementId) == 0) {
        return QStringLiteral("Печать невозможна! В меню-требовании нет продуктов.");
    }
    return std::nullopt;
}

QDate DayMenuDate(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select ddate from day_menu where id=?"), {jet::Value(dayMenuId)});
    return rs.EOF_() ? QDate() : rs.value(0).toDate();
}

// The grouping of the day menu's own type of menu: 1 by dish category, else by meal.
int MenuTypeStatusOf(jet::Database& database, std::int32_t dayMenuId) {
    // Without a matching type the join has no row, FirstNumber gives 0 and the grouping is by
    // meal.
    return static_cast<int>(
        FirstNumber(database,
                    QStringLiteral("select t.status from day_menu as d, type_menu as t where "
                                   "t.id=d.id_type_menu and d.id=?"),
                    dayMenuId));
}

// A printout this long is more than a reader can use: the user is told which setting makes it
// so before it is saved and opened, and it is printed whole all the same.
constexpr int kManyPages = 100;

void TellManyPages(sheet::Worksheet ws) {
    // Counted after the layout is done, since the scale decides how many pages there are; 99 pages
    // pass silently, 100 are told.
    const int pages = paper::PrintedPages(ws);
    if (pages < kManyPages) {
        return;
    }
    const ChosenFontSize size = LargestChosenFontSize();
    // The two texts go into one arg call, so that a percent sign in the stored size is not taken
    // for a placeholder when the caption is put in.
    ui::MsgBox(kFormWord + QStringLiteral("займет около %1 стр.: в параметрах печати задан "
                                          "размер шрифта %2 («%3»). Она будет напечатана "
                                          "целиком; чтобы страниц стало меньше, уменьшите "
                                          "размер шрифта.")
                               .arg(pages)
                               .arg(size.size, size.caption),
               ui::Icon::Information);
}

void Refuse(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning);
}

// A failed save is reported in at least one way whatever the flags. Without notMsg both the box
// and the status text appear; with notMsg alone, the box only; with both flags, the status text
// only. The caller gets an empty path and the book is not shown.
QString Save(sheet::Workbook& book, const QString& baseName, bool notMsg,
             bool notMsgHidesBothBoxes) {
    MainWindowPort& port = CurrentMainWindowPort();
    const QString path = FreeDocumentPath(baseName);
    if (!book.SaveAs(path)) {
        if (!notMsg || !notMsgHidesBothBoxes) {
            ui::MsgBox(kFormWord + QStringLiteral("выполнена, но не сохранена в файле.\n") +
                           book.lastError(),
                       ui::Icon::Information);
        }
        if (!notMsg || notMsgHidesBothBoxes) {
            port.SetStatusText(kFormWord + QStringLiteral("выполнена, но не сохранена."));
        }
        port.BringForward();
        return QString();
    }
    port.BringForward();
    if (!notMsg) {
        ui::MsgBox(kFormWord + QStringLiteral("выполнена и сохранена в файле \"") +
                       QFileInfo(path).fileName() + QStringLiteral("\"."),
                   ui::Icon::Information);
    }
    port.SetStatusText(kFormWord + QStringLiteral("выполнена."));
    TellCutCells(book);
    book.Show();
    return path;
}

}  // namespace

// Selecting the sheet makes it the ActiveSheet() that layouts and finish steps work on, so a
// template reopened for a second pass must come through here too.
bool OpenRequirementTemplate(sheet::Workbook& book, const QString& path) {
    if (!book.open(path)) {
        return false;
    }
    book.Worksheets(QStringLiteral("Лист1")).Select();
    return true;
}

QString RequirementPrintStage(const QString& percent) {
    return QStringLiteral("Идет создание печатной формы меню-требования...") + percent;
}

QString PrintRequirement(jet::Database& database, const RequirementPrintTarget& target,
                         const RequirementPrintout& printout) {
    // An empty std::function throws when called, so the optional callbacks firstStep and finish
    // are tested before use; fill is required.
    if (printout.firstStep && !printout.firstStep(database, target)) {
        return QString();
    }
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetStatusText(RequirementPrintStage());
    const QString templatePath = TemplatePath(printout.templateName);
    // Built ahead because it serves two refusals: the file is absent, or it exists but cannot be
    // opened, where the book's own error is added.
    const QString missingTemplate =
        QStringLiteral("Шаблон Меню-требования не найден! Он должен находиться в файле \"") +
        printout.templateName + QStringLiteral(".xltx\" в папке \"Шаблоны\"") +
        printout.missingTemplateEnding;
    if (!QFileInfo::exists(templatePath)) {
        Refuse(missingTemplate);
        return QString();
    }
    QDate date;
    int status = 0;
    try {
        if (const std::optional<QString> refusal = Refusal(database, target)) {
            Refuse(*refusal);
            return QString();
        }
        date = DayMenuDate(database, target.dayMenuId);
        status = MenuTypeStatusOf(database, target.dayMenuId);
    } catch (const jet::Error& error) {
        Refuse(QStringLiteral("Печать невозможна: ") + error.description());
        return QString();
    }
    sheet::Workbook book;
    if (!OpenRequirementTemplate(book, templatePath)) {
        Refuse(missingTemplate + QLatin1Char('\n') + book.lastError());
        return QString();
    }
    // The run holds references to the database, the book and the target, so a callback must not
    // keep it beyond its call.
    RequirementPrintRun run{database, book, target, date, status};
    try {
        // A fill that fails halfway leaves a partly written book; returning from the catch keeps
        // it from being saved.
        printout.fill(run);
    } catch (const jet::Error& error) {
        Refuse(QStringLiteral("Печать невозможна: ") + error.description());
        return QString();
    }
    port.SetStatusText(RequirementPrintStage(QStringLiteral("100%")));
    if (printout.finish) {
        printout.finish(run);
    }
    TellManyPages(book.ActiveSheet());
    return Save(book, printout.filePrefix + date.toString(QStringLiteral("dd.MM.yyyy")),
                printout.notMsg, printout.notMsgHidesBothBoxes);
}
