#include "common/printout_files.h"

#include <QDir>
#include <QFileInfo>

#include "platform/settings/program_folder.h"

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
