#pragma once

#include <QFile>
#include <memory>
#include <optional>
#include <ostream>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/main_window_port.h"
#include "common/program_values.h"
#include "db/open_database.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"
#include "tests/support/test_environment.h"
#include "tests/support/text_printer.h"

// Each test answers the program's messages itself and starts from the program-wide values a
// fresh run has.
class DatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        presenter_.emplace();
        scoped_.emplace(*presenter_);
        MainWindowLoaded = 0;
        SetMainWindowPort(nullptr);
    }
    void TearDown() override {
        SetMainWindowPort(nullptr);
        CloseAppDatabase();
        scoped_.reset();
        presenter_.reset();
        ProgramFolderTest::TearDown();
    }

    ui::RecordingPresenter& presenter() { return *presenter_; }
    QStringList messages() const { return presenter_->texts(); }

    // A file brought up to date by a create and an open, as the program makes one.
    QString MakeDatabase(const QString& name = QStringLiteral("base.mdb")) {
        const QString path = scratchPath(name);
        EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Create));
        EXPECT_TRUE(OpenAndUpgradeDatabase(path, OpenMode::Open));
        EXPECT_EQ(messages(), QStringList());
        return path;
    }

    // The whole file as it lies on the disk; empty when it cannot be read.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::unique_ptr<jet::Database> Open(const QString& path) {
        return jet::Database::Open(path);
    }

    static jet::Value Lookup(jet::Database& database, const QString& sql, const QString& field) {
        jet::Recordset rows = database.OpenRecordset(sql);
        return rows.EOF_() ? jet::Value() : rows.value(field);
    }

    static int Count(jet::Database& database, const QString& sql) {
        jet::Recordset rows = database.OpenRecordset(sql);
        int count = 0;
        for (; !rows.EOF_(); rows.MoveNext()) {
            ++count;
        }
        return count;
    }

private:
    std::optional<ui::RecordingPresenter> presenter_;
    std::optional<ui::ScopedPresenter> scoped_;
};

// A test on a database made as the program makes one, held open in `database_`.
class MadeDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        database_ = Open(MakeDatabase());
    }
    void TearDown() override {
        database_.reset();
        DatabaseTest::TearDown();
    }

    std::unique_ptr<jet::Database> database_;
};
