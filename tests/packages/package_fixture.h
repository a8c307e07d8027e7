#pragma once

#include <QFile>

#include "common/table_registry.h"
#include "tests/db/database_fixture.h"

// A made database and small hand-written package files beside it.
class PackageTest : public MadeDatabaseTest {
protected:
    void SetUp() override {
        MadeDatabaseTest::SetUp();
        BuildProgramLists();
        FillProgressStep = 0;
    }

    // Writes `xml` (UTF-8) to a file of that name in the scratch folder and gives its path.
    QString WritePackage(const QString& name, const QByteArray& xml) {
        const QString path = scratchPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return path;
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
