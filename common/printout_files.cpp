#include "common/printout_files.h"

#include <QDir>
#include <QFileInfo>

#include "common/message_box.h"
#include "platform/settings/program_folder.h"
#include "platform/sheet/cell_text.h"
#include "platform/sheet/workbook.h"

QString TemplatePath(const QString& templateName) {
    return settings::ProgramPath(QStringLiteral("Шаблоны/") + templateName +
                                 QStringLiteral(".xltx"));
}

QString FreeDocumentPath(const QString& baseName) {
    const QString documents = settings::ProgramPath(QStringLiteral("Документы"));
    const QDir folder(QFileInfo(documents).isDir() ? documents : settings::ProgramFolder());
    QString base = baseName;
    for (QChar& c : base) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    const QString extension = QStringLiteral(".xlsx");
    QString path = folder.filePath(base + extension);
    for (int n = 1; QFileInfo::exists(path); ++n) {
        path = folder.filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
    }
    return path;
}

void TellCutCells(const sheet::Workbook& book) {
    const QStringList cut = book.cutCells();
    if (cut.isEmpty()) {
        return;
    }
    ui::MsgBox(QStringLiteral("Текст не поместился в ячейки %1 и сокращен до %2 знаков: столько "
                              "вмещает ячейка. Полный текст есть в программе.")
                   .arg(cut.join(QStringLiteral(", ")))
                   .arg(sheet::kMaxCellText),
               ui::Icon::Warning);
}
