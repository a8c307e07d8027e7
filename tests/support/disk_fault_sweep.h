#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

#include "common/app_database.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "tests/support/failing_disk.h"

// One operation of several steps, run on a copy of a prepared database file as the working
// database while the disk fails from the copy's N-th write on.
struct DiskFaultCase {
    const char* name;
    // Runs the operation; what it tells the user when it fails, nothing when it succeeds. A
    // jet::Error thrown out of it counts as told by its description.
    std::function<std::optional<QString>(jet::Database&)> run;
    // What the operation writes, as text: read from the working database opened afresh.
    std::function<QString(jet::Database&)> rows;
};

// The cells of every row of `sql`, a line per row: what an operation wrote, to compare.
inline QString RowsListing(jet::Database& database, const QString& sql) {
    QStringList lines;
    jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rows.fieldCount(); ++i) {
            cells << rows.value(i).toString();
        }
        lines << cells.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// What the user is told of each failure of the disk.
inline QString DiskFailureText(FailingDisk::Failure failure) {
    return failure == FailingDisk::Failure::DiskFull
               ? QStringLiteral(
                     "На диске нет места для записи. Освободите место на диске и повторите "
                     "действие.")
               : QStringLiteral(
                     "Ошибка чтения или записи на диске. Проверьте диск и повторите действие.");
}

// What the engine's integrity check reports: "ok" for a sound file.
inline QString IntegrityReport(jet::Database& database) {
    QString report;
    sqlite3_exec(
        database.handle(), "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) += QString::fromUtf8(values[0] ? values[0] : "");
            return 0;
        },
        &report, nullptr);
    return report;
}

// Runs `operation` on copies of `prepared` at `working`: once on a sound disk, then with the
// disk's operations of kind `kind` failing from the N-th on (only the N-th when `once`), N over
// those of the sound run (every `step`-th when more than `maxRuns` runs would be needed);
// failing writes come from full and failing disks in turn. After each run the file, opened again as
// the program opens it, passes the integrity check and holds the operation's rows either all (the
// operation said nothing) or none (it told the disk's failure, first).
inline void SweepDiskFaults(const QString& prepared, const QString& working,
                            const DiskFaultCase& operation, int maxRuns = 40,
                            FailingDisk::Operation kind = FailingDisk::Operation::Write,
                            bool once = false) {
    SCOPED_TRACE(operation.name);
    FailingDisk disk;
    const bool writes = kind == FailingDisk::Operation::Write;
    struct Outcome {
        std::optional<QString> told;
        QString rows;
        QString integrity;
        int operations = 0;
    };
    const auto reopened = [&](const std::function<void(jet::Database&)>& read) {
        SetAppDatabase(jet::Database::Open(working));
        read(AppDatabase());
        CloseAppDatabase();
    };
    const auto attempt = [&](int failFrom, FailingDisk::Failure failure) {
        CloseAppDatabase();
        for (const char* suffix : {"", "-journal"}) {
            QFile::remove(working + QLatin1String(suffix));
        }
        EXPECT_TRUE(QFile::copy(prepared, working));
        SetAppDatabase(jet::Database::Open(working));
        const int start = disk.count(kind);
        if (failFrom > 0) {
            disk.Fail(kind, start + failFrom, once ? start + failFrom : INT_MAX, failure);
        }
        Outcome outcome;
        try {
            outcome.told = operation.run(AppDatabase());
        } catch (const jet::Error& error) {
            outcome.told = error.description();
        }
        outcome.operations = disk.count(kind) - start;
        CloseAppDatabase();
        disk.Heal();
        reopened([&](jet::Database& database) {
            outcome.integrity = IntegrityReport(database);
            outcome.rows = operation.rows(database);
        });
        return outcome;
    };

    QString before;
    {
        SetAppDatabase(jet::Database::Open(prepared));
        before = operation.rows(AppDatabase());
        CloseAppDatabase();
    }
    const Outcome sound = attempt(0, FailingDisk::Failure::DiskFull);
    ASSERT_EQ(sound.told, std::nullopt) << sound.told->toStdString();
    ASSERT_GT(sound.operations, 0);
    const int step = std::max(1, (sound.operations + maxRuns - 1) / maxRuns);
    for (int n = 1; n <= sound.operations; n += step) {
        const FailingDisk::Failure failure = writes && (n / step) % 2 == 0
                                                 ? FailingDisk::Failure::DiskFull
                                                 : FailingDisk::Failure::WriteError;
        SCOPED_TRACE(QStringLiteral("%1 fail %2 %3 of %4 (%5)")
                         .arg(kind == FailingDisk::Operation::Read   ? "reads"
                              : kind == FailingDisk::Operation::Sync ? "syncs"
                                                                     : "writes")
                         .arg(once ? "at" : "from")
                         .arg(n)
                         .arg(sound.operations)
                         .arg(failure == FailingDisk::Failure::DiskFull ? "full" : "failing")
                         .toStdString());
        const Outcome outcome = attempt(n, failure);
        EXPECT_EQ(outcome.integrity, QStringLiteral("ok"));
        if (outcome.told && kind == FailingDisk::Operation::Sync) {
            // The engine syncs the emptied journal after the data are safe in the file, and
            // still reports that sync's failure: all or nothing is what holds then.
            EXPECT_TRUE(outcome.rows == before || outcome.rows == sound.rows)
                << outcome.rows.toStdString();
            EXPECT_TRUE(outcome.told->contains(DiskFailureText(failure)))
                << outcome.told->toStdString();
        } else if (outcome.told) {
            EXPECT_EQ(outcome.rows, before) << outcome.told->toStdString();
            EXPECT_TRUE(outcome.told->contains(DiskFailureText(failure)))
                << outcome.told->toStdString();
        } else {
            EXPECT_EQ(outcome.rows, sound.rows);
        }
    }
}
