#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "form_options.h"

// The day's requirement of the ten-year file as the print-forms window asks for it.
PrintFormRequest DayFormRequest();

// How the files the two sides save as `stem`-program.xlsx and `stem`-hand.xlsx differ cell by
// cell (values and looks; each side writes a page set-up of its own), or that a side saved none.
std::string SavedFormsDifference(bool (*program)(const QString&), bool (*hand)(const QString&),
                                 const QString& stem);

// Whether a pair's sides made the same file: false, and said, where they differ, as timing two
// different sheets compares nothing.
bool SidesAgree(benchmark::State& state, const std::string& difference);
