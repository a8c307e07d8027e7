#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <vector>

#include "tests/packages/package_fixture.h"

// The rows of a shipped CSV source as maps of column to text (no quoted line breaks there).
inline std::vector<QMap<QString, QString>> ReadSource(const QString& name) {
    QFile file(QStringLiteral(PACKAGE_SOURCES) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const auto split = [](const QString& line) {
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                fields.last() += c;
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u',' && !quoted) {
                fields << QString();
            } else if (c != u'\r') {
                fields.last() += c;
            }
        }
        return fields;
    };
    const QStringList header = split(lines.front());
    std::vector<QMap<QString, QString>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = split(lines[i]);
        QMap<QString, QString> row;
        for (qsizetype c = 0; c < header.size() && c < fields.size(); ++c) {
            row[header[c]] = fields[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// A new database made by the tool from the shipped archive, as a first start makes it.
class ShippedDatabaseTest : public DatabaseTest {
protected:
    // Makes the database at `path`, the tool run under `locale` when one is named; what the
    // tool printed, or an empty text after a failure (then reported).
    QString MakeShippedDatabase(const QString& path, const QString& locale = {}) {
        const QString archive = programFolder() + "/Примеры/Блюда детского сада.zip";
        if (!QDir(programFolder()).mkpath("Примеры") ||
            (!QFile::exists(archive) && !QFile::copy(REFERENCE_ARCHIVE, archive))) {
            ADD_FAILURE() << "the shipped archive cannot be put in place";
            return {};
        }
        QProcess tool;
        if (!locale.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("LANG", locale);
            environment.insert("LC_ALL", locale);
            tool.setProcessEnvironment(environment);
        }
        tool.start(JETSQL_PATH, {"--new-database", path});
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
            ADD_FAILURE() << tool.readAllStandardOutput().toStdString()
                          << tool.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};
