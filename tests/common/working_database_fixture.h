#pragma once

#include <QString>
#include <initializer_list>
#include <ostream>

#include "common/app_database.h"
#include "platform/jet/database.h"
#include "tests/support/test_environment.h"
#include "tests/support/text_printer.h"

// A fresh working database file in the test's program folder, holding only the tables a
// test creates with Run().
class WorkingDatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        SetAppDatabase(jet::Database::Create(programFolder() + QStringLiteral("/nutk.mdb")));
    }
    void TearDown() override {
        CloseAppDatabase();
        ProgramFolderTest::TearDown();
    }

    // Runs each statement on the working database.
    static void Run(std::initializer_list<QString> statements) {
        for (const QString& sql : statements) {
            AppDatabase().Execute(sql);
        }
    }
};
