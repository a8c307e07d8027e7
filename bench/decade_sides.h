#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/jet/database.h"

// The rows of the ten-year benchmark whose sides write run each side on a copy of the file of
// its own, so that neither sees the other's writes and each run starts where the last one
// did; both sides' writes are compared once before the timing.

// Copies a template the build made to where the program looks for it.
void InstallTemplate(const QString& name);

// A copy of the ten-year file as the run found it, opened by the program's layer.
std::unique_ptr<jet::Database> OwnCopy(const QString& name);

// How the two files differ in what the statements `checks` read (numbers to 6 decimals);
// empty when they agree, and said when the program's file gives no row.
std::string Difference(jet::Database& program, jet::Database& hand,
                       const std::vector<std::string>& checks);

// A row whose sides write: each side's copy, and how their first runs' writes differ.
struct WritingRow {
    std::unique_ptr<jet::Database> program;
    std::unique_ptr<jet::Database> hand;
    int programCopy = 0;  // working copies, for the rows that take from one
    int handCopy = 0;
    std::string difference;
};
