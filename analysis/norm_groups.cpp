/*
 * Turns query rows into the grouped rows of a norms list. ReadNormLines copies a recordset into
 * plain NormLine values, and AppendNormGroups walks these once, in the order given, opening a
 * heading or group row where a key changes. A group row is appended before its total is known;
 * CloseGroup fills in its figures afterwards. Only neighbouring lines are compared, so the
 * caller's query has to sort by day, type and group.
 */
#include "analysis/norm_groups.h"

#include <optional>

#include "common/figure_text.h"
#include "platform/jet/value.h"

AnalysisRow NormHeading(const QString& text, CellColour colour) {
    AnalysisRow row(kNormColumns);
    row.cells[1] = {AnalysisText(text), true, colour};
    row.cells[4].text = QStringLiteral(" ");
    row.cells[5].text = QStringLiteral(" ");
    return row;
}

std::vector<NormLine> ReadNormLines(jet::Recordset& rows, bool withDay) {
    std::vector<NormLine> lines;
    for (; !rows.EOF_(); rows.MoveNext()) {
        NormLine line;
        // The dd column is asked for only with withDay, so a query without days need not supply
        // it.
        line.day = withDay ? rows.value(QStringLiteral("dd")).toString() : QString();
        line.eaterType = rows.value(QStringLiteral("tt")).toString();
        line.group = rows.value(QStringLiteral("gname")).toString();
        line.norm = rows.value(QStringLiteral("norm")).toDouble();
        line.product = rows.value(QStringLiteral("pp")).toString();
        line.plan = rows.value(QStringLiteral("plan")).toDouble();
        if (!line.product.isEmpty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

namespace {

void CloseGroup(AnalysisRow& row, double total, double norm) {
    // The limits below test the rounded percentage: 105.004 becomes 105 and is not red. A total of
    // 94 against a norm of 100 gives -6 and 94, hence red; a zero norm gives 0 and is red too.
    const double percent = norm != 0 ? jet::RoundHalfEven(total / norm * 100, 2) : 0;
    row.cells[2] = {FigureText(total), true, CellColour::Default};
    row.cells[4] = {FigureText(jet::RoundHalfEven(total - norm, 2)), true, CellColour::Default};
    row.cells[5] = {FigureText(percent), true, CellColour::Default};
    if (percent > 105 || percent < 95) {
        for (int column = 1; column <= kNormColumns; ++column) {
            row.cells[static_cast<std::size_t>(column)].colour = CellColour::Red;
        }
    }
}

}  // namespace

void AppendNormGroups(AnalysisRows& rows, const std::vector<NormLine>& lines, bool byDay) {
    std::optional<QString> day;
    std::optional<QString> eaterType;
    std::optional<QString> group;
    // An index, because later push_back calls may move the rows and leave a reference dangling.
    std::optional<std::size_t> groupRow;
    double norm = 0;
    double total = 0;
    auto close = [&] {
        if (groupRow) {
            CloseGroup(rows[*groupRow], total, norm);
        }
    };
    for (const NormLine& line : lines) {
        if (byDay && line.day != day) {
            day = line.day;
            group.reset();  // a group's total never runs on into the next day
            rows.push_back(NormHeading(line.day));
        }
        if (line.eaterType != eaterType) {
            eaterType = line.eaterType;
            group.reset();
            rows.push_back(NormHeading(line.eaterType, CellColour::Highlight));
        }
        if (line.group != group) {
            // Must come before norm and total are overwritten. Resetting group closes nothing by
            // itself: groupRow still points at the old row until here.
            close();
            group = line.group;
            norm = line.norm;
            total = 0;
            AnalysisRow row(kNormColumns);
            row.cells[1] = {AnalysisText(line.group), true, CellColour::Default};
            row.cells[3] = {FigureText(line.norm), true, CellColour::Default};
            groupRow = rows.size();
            rows.push_back(std::move(row));
        }
        AnalysisRow row(kNormColumns);
        row.cells[1].text = AnalysisText(line.product);
        row.cells[2].text = FigureText(line.plan);
        row.cells[4].text = QStringLiteral(" ");
        row.cells[5].text = QStringLiteral(" ");
        rows.push_back(std::move(row));
        total += line.plan;
    }
    close();
}
