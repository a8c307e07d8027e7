#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <map>
#include <memory>

#include "tests/db/database_fixture.h"

// A made database and small hand-written package files beside it.
class PackageTest : public MadeDatabaseTest {
protected:
    // A progress listener that counts the importers' steps in progressSteps_.
    std::function<void()> CountSteps() {
        return [this] { ++progressSteps_; };
    }
    int progressSteps_ = 0;

    // Writes `xml` (UTF-8) to a file of that name in the scratch folder and gives its path.
    QString WritePackage(const QString& name, const QByteArray& xml) {
        const QString path = scratchPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return path;
    }

    // A ZIP archive of the given files (names in UTF-8) at `path`.
    static void WriteArchive(const QString& path, const std::map<QString, QByteArray>& files) {
        QDir().mkpath(QFileInfo(path).path());
        std::unique_ptr<struct archive, decltype(&archive_write_free)> zip(archive_write_new(),
                                                                           archive_write_free);
        archive_write_set_format_zip(zip.get());
        archive_write_set_options(zip.get(), "zip:hdrcharset=UTF-8");
        ASSERT_EQ(archive_write_open_filename(zip.get(), QFile::encodeName(path).constData()), ARCHIVE_OK);
        for (const auto& [name, data] : files) {
            std::unique_ptr<struct archive_entry, decltype(&archive_entry_free)> entry(
                archive_entry_new(), archive_entry_free);
            archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
            archive_entry_set_size(entry.get(), data.size());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            ASSERT_EQ(archive_write_header(zip.get(), entry.get()), ARCHIVE_OK);
            archive_write_data(zip.get(), data.constData(), static_cast<size_t>(data.size()));
        }
        ASSERT_EQ(archive_write_close(zip.get()), ARCHIVE_OK);
    }

    int Count(const QString& sql) { return DatabaseTest::Count(*database_, sql); }
    jet::Value Lookup(const QString& sql, const QString& field) {
        return DatabaseTest::Lookup(*database_, sql, field);
    }
    // A whole table as "field=value" texts of the given fields, one row per line, in key order.
    QStringList Rows(const QString& sql, const QStringList& fields) {
        QStringList rows;
        jet::Recordset recordset = database_->OpenRecordset(sql);
        for (; !recordset.EOF_(); recordset.MoveNext()) {
            QStringList values;
            for (const QString& field : fields) {
                values << recordset.value(field).toString();
            }
            rows << values.join(u'|');
        }
        return rows;
    }
};
