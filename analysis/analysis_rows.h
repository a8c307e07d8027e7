#pragma once

#include <QString>
#include <vector>

// Rows of the analysis lists as plain data; the window turns the colours into its palette's.

enum class CellColour {
    Default,
    Red,        // a value that breaks a norm or a rule, or that is missing
    Highlight,  // headings of a type of eaters
};

struct AnalysisCell {
    QString text;
    bool bold = false;
    CellColour colour = CellColour::Default;
};

// cells[i] is list column i; cells[0], the item text, stays empty.
struct AnalysisRow {
    std::vector<AnalysisCell> cells;

    explicit AnalysisRow(int columns) : cells(static_cast<std::size_t>(columns) + 1) {}
};

using AnalysisRows = std::vector<AnalysisRow>;

// Text put into a list cell: each CR LF pair becomes one blank.
QString AnalysisText(QString text);
