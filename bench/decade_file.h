#pragma once

#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "platform/jet/database.h"

// The ten-year file of the decade benchmark, copied from its cache and brought up to date
// once per run, with the rows its benchmarks read.
struct Decade {
    QTemporaryDir folder;
    QString path;
    double firstPassMs = 0;  // the first pass on the copy, which makes what it lacks
    int dayMenuId = 0;
    QDate day;                 // the date of that day menu, the balance date
    QDate monthStart;          // the journal's month
    int lotId = 0;             // a lot with expense on `day`
    int excludedLine = 0;      // one of its expense lines
    int storeId = 0;           // the store with the most lots
    int requirementId = 0;     // the day menu's stored, executed menu-requirement
    int expenseId = 0;         // its expense document
    int requirementStore = 0;  // the store it was drawn up for (0: every store)
};

Decade& File();
// The program's database on the file, opened when it is not.
jet::Database& Db();
// One whole number the file gives for `sql`, 0 when it gives none.
int WholeOf(const std::string& sql);

// Times `save` writing the file `name` in the run's folder, as often as the benchmark asks; a
// save that fails ends the timing with why.
template <typename Save>
void TimeSaving(benchmark::State& state, const QString& name, Save save) {
    const QString path = File().folder.filePath(name);
    for (auto _ : state) {
        if (!save(path)) {
            state.SkipWithError("not saved");
            break;
        }
    }
}
