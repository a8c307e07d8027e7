#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

// Base fixture: every test gets its own empty program folder and settings store in a
// temporary directory, removed afterwards.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's program folder (NUTRICON_HOME points here).
    QString programFolder() const;
    // A path inside the temporary directory, outside the program folder.
    QString scratchPath(const QString& name) const;

private:
    QTemporaryDir temporary_;
};

// Stores the decimals money and totals are rounded to (Settings/tochOkrugl) in the settings
// of the running ProgramFolderTest.
void StoreRoundingDigits(int digits);

// The repository's own folder, for fixtures in tests/data.
QString SourcePath(const QString& relative);
