/*
 * Fills word-processor templates with the institution's data and saves each result as a new
 * document. MakeHaccpDocuments is the entry: it logs the button, reads the marker values once from
 * the database, turns the button index into template names and passes each name to MakeDocument,
 * which opens, fills, saves and shows one file. The button index ties the captions, the templates
 * and the log lines together. Progress goes to the main window's status line, and results and
 * failures to message boxes.
 */
#include "services/haccp_documents.h"

#include <QDir>
#include <QFileInfo>

#include "common/action_log.h"
#include "common/engine_error_text.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/settings/program_folder.h"
#include "platform/shell/open_document.h"
#include "platform/worddoc/word_document.h"

namespace services {
namespace {

// templateName is both the template's file name without extension and the base name of the saved
// document, so changing it changes which file is looked for.
struct HaccpDocument {
    int index;
    const char* templateName;
    const char* logText;
};

// The order here is the order in which the "all" button makes the documents. Indexes 5 and 8 have
// no row: 5 therefore yields no template, and 8 is handled by the functions that search the table.
const HaccpDocument kDocuments[] = {
    {0, "Политика организации", "Кнопка Политика организации"},
    {1, "План ХАССП", "Кнопка План ХАССП"},
    {2, "Приказ о создании рабочей группы ХАССП", "Кнопка Приказ о создании рабочей группы"},
    {3, "План работы рабочей группы", "Кнопка План работы рабочей группы"},
    {4, "Блок-схема-производства", "Кнопка Блок-схема-производства"},
    {6, "Таблица анализа риска", "Кнопка Таблица анализа риска"},
    {7, "Рабочий лист ХАССП", "Кнопка Рабочий лист ХАССП"},
};

void Status(const QString& text) {
    CurrentMainWindowPort().SetStatusText(text);
}

// Null and a value of blanks both become an empty string, so callers need only one test.
QString Part(const jet::Value& value) {
    return value.isNull() ? QString() : value.toString().trimmed();
}

// "Документы" is used only if it already exists as a folder; it is not created here, and the
// program folder takes its place otherwise.
QString OutputFolder() {
    const QString documents = settings::ProgramPath(QStringLiteral("Документы"));
    return QFileInfo(documents).isDir() ? documents : settings::ProgramFolder();
}

// Only Failed ends a run over several documents; after TemplateMissing the loop goes on to the
// next one.
enum class DocumentResult { Saved, TemplateMissing, Failed };

// Makes one document from opening the template to showing the result. Each failure is told here,
// so the caller only decides whether to go on; oneOfMany drops the closing message, which the
// caller then gives once for the whole run.
DocumentResult MakeDocument(const QString& templateName, const HaccpMarkers& markers,
                            bool oneOfMany) {
    const QString templatePath = settings::ProgramPath(QStringLiteral("Шаблоны/Шаблоны ХАССП/") +
                                                       templateName + QStringLiteral(".dotx"));
    QString error;
    std::optional<worddoc::Document> document = worddoc::Document::Open(templatePath, &error);
    // A template that does not read counts as missing.
    if (!document) {
        Status(QStringLiteral("Печатная форма документа не выполнена."));
        ui::MsgBox(QStringLiteral("Шаблон документа по ХАССП не найден. Без шаблона документ не "
                                  "может быть распечатан."),
                   ui::Icon::Warning);
        return DocumentResult::TemplateMissing;
    }
    Status(QStringLiteral("Идет заполнение текстовых полей в документе..."));
    for (const auto& [marker, value] : markers) {
        document->ReplaceMarker(marker, value);
    }
    Status(QStringLiteral("Сохранение документа..."));
    // A free name is taken, so documents from earlier runs, perhaps edited by hand, are not
    // overwritten.
    const QString path = FreeDocumentPath(OutputFolder(), templateName);
    if (!document->SaveAs(path, &error)) {
        Status(QStringLiteral("Печатная форма документа выполнена, но не сохранена."));
        ui::MsgBox(QStringLiteral("Печатная форма документа выполнена, но не сохранена в файле."),
                   ui::Icon::Information);
        return DocumentResult::Failed;
    }
    Status(QStringLiteral("Печатная форма выполнена и сохранена."));
    shell::OpenDocument(path);
    if (!oneOfMany) {
        ui::MsgBox(QStringLiteral("Печатная форма выполнена и сохранена в файле \"") +
                       QFileInfo(path).fileName() + QStringLiteral("\"."),
                   ui::Icon::Information);
    }
    return DocumentResult::Saved;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid. The index is a button's
// identity and not its position: the first entry has index 8.
const std::vector<HaccpButton>& HaccpButtons() {
    static const std::vector<HaccpButton> buttons = {
        {8, "Все документы по ХАССП"},
        {0, "Политика организации"},
        {1, "План ХАССП"},
        {2, "Приказ о создании рабочей группы"},
        {3, "План работы рабочей группы"},
        {4, "Блок-схема производства"},
        {5, "Перечень тех. оборудования"},
        {6, "Таблица анализа риска"},
        {7, "Рабочий лист ХАССП"},
    };
    return buttons;
}

// Index 6 gives one name and index 8 gives all seven in table order; an index without a row gives
// an empty list, and the caller's loop then does nothing.
QStringList HaccpTemplates(int index) {
    QStringList names;
    for (const HaccpDocument& document : kDocuments) {
        if (index == kHaccpAllIndex || document.index == index) {
            names.append(QString::fromUtf8(document.templateName));
        }
    }
    return names;
}

QString HaccpLogText(int index) {
    if (index == kHaccpAllIndex) {
        return QStringLiteral("Кнопка все документы ХАССП");
    }
    for (const HaccpDocument& document : kDocuments) {
        if (document.index == index) {
            return QString::fromUtf8(document.logText);
        }
    }
    return {};
}

QString HeadInitials(const jet::Value& givenName, const jet::Value& patronymic,
                     const jet::Value& surname) {
    QString name;
    // Both values pass through the same steps, so a missing one leaves no stray full stop: with a
    // Null patronymic the result is "И.Фамилия".
    for (const jet::Value* initial : {&givenName, &patronymic}) {
        const QString part = Part(*initial);
        if (!part.isEmpty()) {
            name += part.left(1) + QStringLiteral(".");
        }
    }
    return name + Part(surname);
}

// Works on a copy and changes only the CR LF pair; a lone LF or CR stays as it is.
QString УбратьКвадратики(const QString& s) {
    return QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
}

std::optional<HaccpMarkers> ReadHaccpMarkers(jet::Database& database, const QDate& today) {
    jet::Recordset inf =
        database.OpenRecordset(QStringLiteral("select naim, imdir, otchdir, famdir from inf"),
                               jet::RecordsetType::Snapshot);
    // Tested before value() is called, as there is no current row to read at the end. Only the
    // first row is used, and a jet::Error is left for MakeHaccpDocuments to catch.
    if (inf.EOF_()) {
        return std::nullopt;
    }
    const jet::Value institution = inf.value(QStringLiteral("naim"));
    return HaccpMarkers{
        {QStringLiteral("<ДОО>"),
         УбратьКвадратики(institution.isNull() ? QString() : institution.toString())},
        {QStringLiteral("<ФИОЗавДОО>"),
         УбратьКвадратики(HeadInitials(inf.value(QStringLiteral("imdir")),
                                       inf.value(QStringLiteral("otchdir")),
                                       inf.value(QStringLiteral("famdir"))))},
        {QStringLiteral("<ДатаТек>"), today.toString(QStringLiteral("dd.MM.yyyy"))},
    };
}

QString FreeDocumentPath(const QString& folder, const QString& baseName) {
    const QDir directory(folder);
    QString path = directory.filePath(baseName + QStringLiteral(".docx"));
    // The plain name is tried first. With "План ХАССП.docx" and "План ХАССП (1).docx" in the
    // folder, the loop stops at n = 2 and returns "План ХАССП (2).docx".
    for (int n = 1; QFileInfo::exists(path); ++n) {
        path = directory.filePath(QStringLiteral("%1 (%2).docx").arg(baseName).arg(n));
    }
    return path;
}

void MakeHaccpDocuments(jet::Database& database, int index, const QDate& today) {
    LogAction(HaccpLogText(index));
    const bool all = index == kHaccpAllIndex;
    Status(all ? QStringLiteral("Идет формирование печатных форм документов...")
               : QStringLiteral("Идет формирование печатной формы документа..."));
    std::optional<HaccpMarkers> markers;
    // The values are read before any template is opened, so a database error or a missing row ends
    // the command with no document made. "Готово." then replaces the progress text, which would
    // otherwise stay in the status line.
    try {
        markers = ReadHaccpMarkers(database, today);
    } catch (const jet::Error& error) {
        Status(QStringLiteral("Готово."));
        ui::MsgBox(UnexpectedErrorMessage(error), ui::Icon::Information);
        return;
    }
    if (!markers) {
        Status(QStringLiteral("Готово."));
        ui::MsgBox(QStringLiteral("Произошла непредвиденная ошибка. Нет информации для "
                                  "заполнения. Проверьте полноту и корректность заполнения "
                                  "информации в программе и попробуйте снова."),
                   ui::Icon::Warning);
        return;
    }
    for (const QString& name : HaccpTemplates(index)) {
        if (MakeDocument(name, *markers, all) == DocumentResult::Failed) {
            return;
        }
    }
    if (all) {
        ui::MsgBox(QStringLiteral("Печатные формы документов по ХАССП выполнены."),
                   ui::Icon::Information);
    }
}

}  // namespace services
