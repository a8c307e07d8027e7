#include "platform/paper/page_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sheet/face_lines.h"
#include "platform/sheet/text_width.h"

namespace paper {

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kTwipsPerPoint = 20.0;

// The whole per cent the office program prints `scale` at: cut to a whole per cent, from 10.
int WholePercent(double scale) {
    constexpr int kLeast = 10;
    return std::max(kLeast, static_cast<int>(std::floor(scale * 100.0 + 1e-9)));
}

// Twips of a side of a sheet of paper of `paperSize` (A4 unless Letter), its long side or its
// short one, as the office program sizes it: A4's 210 by 297 mm, Letter's 8.5 by 11 inches, in
// whole twips.
long PaperTwips(int paperSize, bool longSide) {
    constexpr int kLetter = 1;
    if (paperSize == kLetter) {
        return longSide ? 15840 : 12240;
    }
    return longSide ? 16838 : 11906;
}

// A margin as the office program reads it from the file: its inches in whole hundredths of a
// millimetre, those in whole twips.
long MarginTwips(double inches) {
    const double hundredthsOfMillimetre = std::round(inches * 2540.0);
    return std::lround(hundredthsOfMillimetre * 72.0 / 127.0);
}

// Twips of the sheet's own columns a page holds across at `percent`, reckoned as the office
// program does: each margin's edge taken to the sheet's twips at that scale and cut to a whole
// twip, the page's right edge being the last twip inside it.
long PageTwipsAcross(const sheet::PageSetup& page, bool landscape, int percent) {
    const long right =
        (PaperTwips(page.paperSize, landscape) - 1 - MarginTwips(page.marginRight)) * 100 / percent;
    const long left = MarginTwips(page.marginLeft) * 100 / percent;
    return right - left + 1;
}

// The points a row `points` high takes when the office program reads the saved file: whole
// pixels, a part of one cut off.
double OfficeRowPoints(double points) {
    return std::floor(points / kPointsPerPixel + 1e-9) * kPointsPerPixel;
}

// The points of each line of a header's or footer's `text` in its tallest section, as the file
// counts them (each line as tall as its largest size) and the twips its face lays them out in:
// the text is written in the `standard` font, "&" codes choose a section (&L, &C, &R, each
// starting at the standard size) and a size (&10).
struct HeaderFooterLines {
    double countedPoints = 0.0;
    long laidTwips = 0;
};

HeaderFooterLines LinesOf(const QString& text, const sheet::CellStyle& standard,
                          const sheet::FaceLine& face) {
    struct Section {
        double counted = 0.0;
        long laid = 0;
        double line = 0.0;  // the largest size on the current line, 0 before its first text
        bool used = false;
    };
    // A line is laid out as tall as its face reaches above and below, each in whole twips.
    const auto laidTwips = [&face](double points) {
        return std::lround(points * kTwipsPerPoint * face.ascent) +
               std::lround(points * kTwipsPerPoint * face.descent);
    };
    std::array<Section, 3> sections;
    std::size_t current = 1;
    double size = standard.fontSize;
    const auto endLine = [&](Section& s) {
        s.counted += s.line > 0 ? s.line : size;
        s.laid += laidTwips(s.line > 0 ? s.line : standard.fontSize);
        s.line = 0.0;
    };
    const auto write = [&] {
        sections[current].line = std::max(sections[current].line, size);
        sections[current].used = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            endLine(sections[current]);
            sections[current].used = true;
        } else if (c != QLatin1Char('&') || i + 1 == text.size()) {
            write();
        } else if (const QChar code = text[++i]; code == QLatin1Char('&')) {
            write();
        } else if (const qsizetype section = QStringLiteral("LCR").indexOf(code); section >= 0) {
            current = std::size_t(section);
            size = standard.fontSize;
        } else if (code.isDigit()) {
            qsizetype end = i;
            while (end < text.size() && text[end].isDigit()) {
                ++end;
            }
            size = text.mid(i, end - i).toDouble();
            i = end - 1;
        } else if (code == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? text.size() : close;
        } else if (QStringLiteral("PNDTAFZG").contains(code.toUpper())) {
            write();  // a field prints text: a page number, the date, the sheet's name...
        }
    }
    HeaderFooterLines lines;
    for (Section& s : sections) {
        if (s.used) {
            endLine(s);
        } else {
            // An empty section is an empty line: counted at the last size, laid at its own.
            s.counted = size;
            s.laid = laidTwips(standard.fontSize);
        }
        lines.countedPoints = std::max(lines.countedPoints, s.counted);
        lines.laidTwips = std::max(lines.laidTwips, s.laid);
    }
    return lines;
}

// Twips at the sheet's own size a header or footer of `text` takes between the page's margin
// and its own, `inches` apart, in the office program that reads the file. It keeps the distance
// from the text to the rows that this room leaves after lines as tall as their points (in
// hundredths of a millimetre), then lays each line as tall as its face's line, which in some
// faces is taller than its points. The room alone where the text counts taller than the room
// (the office program then holds the room fixed) or the face cannot be measured.
long HeaderFooterRoom(const QString& text, double inches, const sheet::CellStyle& standard) {
    const long room = std::max(0L, MarginTwips(inches));
    const std::optional<sheet::FaceLine> face = sheet::OfficeFaceLine(standard);
    if (!face) {
        return room;
    }
    const HeaderFooterLines lines = LinesOf(text, standard, *face);
    constexpr double kHundredthsOfMillimetrePerPoint = 2540.0 / 72.0;
    const long distance = std::lround(std::round(inches * 2540.0)) -
                          std::lround(lines.countedPoints * kHundredthsOfMillimetrePerPoint);
    if (distance < 0) {
        return room;
    }
    return std::max(room, lines.laidTwips + std::lround(distance * 72.0 / 127.0));
}

// The edge of a page down as the office program reads it from the file: the margin from the
// paper's edge it scales with the sheet, and the room it keeps at the sheet's own size. Without
// a header (footer) that is the page's margin, and no room; with one, the header's own margin,
// and the room from there to the page's margin, which the header takes, and what its text
// outgrows that by.
struct EdgeDown {
    long margin = 0;
    long room = 0;
};

EdgeDown EdgeOf(double margin, double ownMargin, const QString& text,
                const sheet::CellStyle& standard) {
    if (text.isEmpty()) {
        return {MarginTwips(margin), 0};
    }
    return {MarginTwips(ownMargin), HeaderFooterRoom(text, margin - ownMargin, standard)};
}

// Twips of the sheet's own rows a page holds down at `percent`, reckoned as the office program
// does: each edge taken to the sheet's twips at that scale and cut to a whole twip, the page's
// foot being the last twip inside it, less the rooms of a header and a footer in the workbook's
// `standard` font.
long PageTwipsDown(const sheet::PageSetup& page, int percent, const sheet::CellStyle& standard) {
    const EdgeDown top = EdgeOf(page.marginTop, page.marginHeader, page.header, standard);
    const EdgeDown bottom = EdgeOf(page.marginBottom, page.marginFooter, page.footer, standard);
    const long foot =
        (PaperTwips(page.paperSize, !page.landscape) - 1 - bottom.margin) * 100 / percent -
        bottom.room;
    const long head = top.margin * 100 / percent + top.room;
    return foot - head + 1;
}

// Pixels at their own size of columns `first` to `last` that a page holds when they are fitted
// to `page.fitWidth` pages across that each begin with the repeated columns: a spreadsheet
// program prints at the largest scale that leaves no more strips than asked for, whole columns
// to a strip, so the page is the narrowest that takes them in that many.
double StripPixelsAcross(const PrintedColumns& widths, const sheet::PageSetup& page, int first,
                         int last) {
    const double repeated = widths.sum(std::max(first, page.repeatColumns->left),
                                       std::min(page.repeatColumns->right, last));
    const double total = widths.sum(first, last);
    return NarrowestStripAcross(SingleColumns(widths, first, last), repeated, page.fitWidth,
                                total / page.fitWidth, total + repeated * page.fitWidth);
}

}  // namespace

double PagePixelsAcross(const sheet::PageSetup& page, bool landscape) {
    return static_cast<double>(PageTwipsAcross(page, landscape, 100)) / kTwipsPerPixel;
}

double PagePixelsAcross(const sheet::PageSetup& page) {
    return PagePixelsAcross(page, page.landscape);
}

double PageHeightPoints(const sheet::PageSetup& page, double scale,
                        const sheet::CellStyle& standard) {
    // Rows are whole pixels: half a twip more holds every page that fits, clear of the rounding
    // of the points they are summed in.
    return (static_cast<double>(PageTwipsDown(page, WholePercent(scale), standard)) + 0.5) /
           kTwipsPerPoint * scale;
}

double RowsPoints(const sheet::Worksheet& ws, int first, int last) {
    double points = 0.0;
    for (int r = first; r <= last; ++r) {
        const sheet::Range row = ws.Rows(r);
        points += row.hidden() ? 0.0 : OfficeRowPoints(row.rowHeight());
    }
    return points;
}

double RepeatedRowsPoints(const sheet::Worksheet& ws, const sheet::PageSetup& page) {
    return page.repeatRows ? RowsPoints(ws, page.repeatRows->top, page.repeatRows->bottom) : 0.0;
}

double OfficeColumnPixels(double characters, const sheet::CellStyle& standard) {
    constexpr int kStoredDigitTwips = 105;  // the 7 pixels the stored widths count in
    return std::round(sheet::StoredColumnWidth(characters) *
                      sheet::DigitTwips(standard).value_or(kStoredDigitTwips)) /
           kTwipsPerPixel;
}

PrintedColumns::PrintedColumns(const sheet::Worksheet& ws, int last) {
    pixels_.reserve(std::size_t(std::max(0, last)));
    for (int c = 1; c <= last; ++c) {
        const sheet::Range column = ws.Columns(c);
        pixels_.push_back(column.hidden() ? 0.0 : sheet::ColumnPixels(column.columnWidth()));
    }
}

sheet::CellStyle StandardStyle(const sheet::Worksheet& ws) {
    return ws.Cells(sheet::kMaxRows, sheet::kMaxColumns).style();
}

PrintedColumns PrintedColumns::AsTheOfficeProgramPrints(const sheet::Worksheet& ws, int last) {
    const sheet::CellStyle standard = StandardStyle(ws);
    PrintedColumns widths;
    widths.standard_ = standard;
    widths.pixels_.reserve(std::size_t(std::max(0, last)));
    for (int c = 1; c <= last; ++c) {
        const sheet::Range column = ws.Columns(c);
        widths.pixels_.push_back(
            column.hidden() ? 0.0 : OfficeColumnPixels(column.columnWidth(), standard));
    }
    return widths;
}

double PrintedColumns::at(int c) const {
    return c >= 1 && c <= last() ? pixels_[std::size_t(c - 1)] : 0.0;
}

double PrintedColumns::sum(int left, int right) const {
    double pixels = 0.0;
    for (int c = std::max(1, left); c <= std::min(right, last()); ++c) {
        pixels += pixels_[std::size_t(c - 1)];
    }
    return pixels;
}

double PrintedColumns::of(double characters) const {
    return standard_ ? OfficeColumnPixels(characters, *standard_) : sheet::ColumnPixels(characters);
}

void PrintedColumns::setWidth(int c, double characters) {
    if (c >= 1 && c <= last()) {
        pixels_[std::size_t(c - 1)] = of(characters);
    }
}

double PrintedColumns::repeated(const sheet::PageSetup& page) const {
    return page.repeatColumns ? sum(page.repeatColumns->left, page.repeatColumns->right) : 0.0;
}

double OfficeStripPixels(const sheet::PageSetup& page, double scale) {
    // The office program prints at a whole per cent, the largest a fitted sheet fits at.
    const int percent = WholePercent(scale);
    // Columns are whole twips: half a twip more holds every strip that fits, clear of the
    // rounding of the pixels they are summed in.
    return (static_cast<double>(PageTwipsAcross(page, page.landscape, percent)) + 0.5) /
           kTwipsPerPixel;
}

double StripRoom(const sheet::PageSetup& page, double scale) {
    const bool cutToSaveAPageDown = page.fitToPages && page.fitWidth > 0 && page.fitHeight == 0;
    return OfficeStripPixels(page, scale) * (cutToSaveAPageDown ? kOfficeStripSlack : 1.0);
}

int LargestFittingPercent(double room, double size) {
    constexpr int kLeast = 10;  // the least scale spreadsheet programs print at
    return std::clamp(static_cast<int>(std::floor(room / std::max(size, 1.0) * 100.0)), kLeast,
                      100);
}

int PercentFittingStrip(const sheet::PageSetup& page, double pixels) {
    return LargestFittingPercent(StripRoom(page, 1.0), pixels);
}

double WidestWrittenStrip(const PrintedColumns& widths, const sheet::PageSetup& page) {
    std::vector<int> starts;
    for (const int start : page.columnBreaks) {
        if (start > 1 && start <= widths.last()) {
            starts.push_back(start);
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.push_back(widths.last() + 1);
    double widest = 0.0;
    int left = 1;
    for (const int start : starts) {
        widest = std::max(widest,
                          (left > 1 ? widths.repeated(page) : 0.0) + widths.sum(left, start - 1));
        left = start;
    }
    return widest;
}

StripLayout LayStrips(const std::vector<ColumnBlock>& blocks, double across, double repeated) {
    StripLayout layout;
    double used = 0.0;
    for (const ColumnBlock& block : blocks) {
        if (used > 0.0 && used + block.pixels > across) {
            layout.breaks.push_back(block.first);
            used = repeated;
        }
        used += block.pixels;
        layout.fits = layout.fits && used <= across;
    }
    return layout;
}

double NarrowestStripAcross(const std::vector<ColumnBlock>& blocks, double repeated, int strips,
                            double low, double high) {
    while (high - low > 1.0) {
        const double middle = (low + high) / 2.0;
        const StripLayout layout = LayStrips(blocks, middle, repeated);
        const bool fits = layout.fits && static_cast<int>(layout.breaks.size()) < strips;
        (fits ? high : low) = middle;
    }
    return high;
}

std::vector<ColumnBlock> SingleColumns(const PrintedColumns& widths, int first, int last) {
    std::vector<ColumnBlock> blocks;
    for (int c = first; c <= last; ++c) {
        blocks.push_back({c, widths.at(c)});
    }
    return blocks;
}

std::vector<ColumnBlock> MergedAreaBlocks(const sheet::Worksheet& ws, const PrintedColumns& widths,
                                          int row, int last) {
    std::vector<ColumnBlock> blocks;
    for (int c = 1; c <= last;) {
        const int right = std::min(last, std::max(c, ws.Cells(row, c).MergeArea().rect().right));
        blocks.push_back({c, widths.sum(c, right)});
        c = right + 1;
    }
    return blocks;
}

double PrintScale(const sheet::Worksheet& ws, const sheet::PageSetup& page, int lastColumn) {
    if (!page.fitToPages) {
        return page.scale / 100.0;
    }
    if (page.fitWidth <= 0) {
        return 1.0;
    }
    const int first = page.printArea ? page.printArea->left : 1;
    // Without a print area the office program fits the columns it prints, none past the last
    // that prints something.
    const int last = page.printArea ? page.printArea->right
                                    : std::min(lastColumn, ws.LastPrintedCell().column());
    const PrintedColumns widths = PrintedColumns::AsTheOfficeProgramPrints(ws, last);
    const double pixels = page.repeatColumns && page.fitWidth > 1
                              ? StripPixelsAcross(widths, page, first, last)
                              : widths.sum(first, last) / page.fitWidth;
    const double across = PagePixelsAcross(page);
    return pixels <= across ? 1.0 : across / pixels;
}

bool HoldsSomething(const sheet::Range& cell) {
    return cell.hasContent();
}

double SmallestTextPoints(const sheet::Worksheet& ws, int lastColumn, int firstRow, int lastRow) {
    double smallest = 0.0;
    ws.ForEachFilledCell(lastColumn, [&](int row, int, const sheet::CellStyle& style) {
        if (row >= firstRow && (lastRow <= 0 || row <= lastRow)) {
            smallest = smallest == 0.0 ? style.fontSize : std::min(smallest, style.fontSize);
        }
    });
    return smallest;
}

namespace {

// Text prints readably at about kReadablePoints: half a point less still reads, and text already
// laid out is raised only below that, as a raise grows its row and may need a wider column.
constexpr double kShortOfReadable = 0.5;

// The least whole per cent from 1 to 100 at which `reads` holds (100 where none does): each
// percent form is read off its rule, so the two never differ by a rounding.
template <typename Reads>
int LeastPercent(Reads reads) {
    for (int percent = 1; percent < 100; ++percent) {
        if (reads(percent / 100.0)) {
            return percent;
        }
    }
    return 100;
}

}  // namespace

bool PrintsReadably(double points, double scale) {
    return points * scale >= kReadablePoints - kShortOfReadable;
}

int PercentPrintingReadably(double points) {
    if (points <= 0.0) {
        return 0;
    }
    return LeastPercent([points](double scale) { return PrintsReadably(points, scale); });
}

double PointsPrintingReadably(double scale, double step) {
    return std::ceil(kReadablePoints / scale / step) * step;
}

bool ReadableAt(double scale, double smallest, double chosen) {
    const bool chosenReads = chosen <= 0.0 || scale >= 1.0 || PrintsReadably(chosen, scale);
    // A sheet's own text is planned at the readable size itself, not half a point short of it:
    // a later step (a column widened, a strip fitted to its page) may still lower the scale a
    // little without that text falling below what reads.
    return chosenReads &&
           (scale >= kReadableScale || (smallest > 0.0 && smallest * scale >= kReadablePoints));
}

int SmallestReadablePercent(double smallest, double chosen) {
    return LeastPercent(
        [smallest, chosen](double scale) { return ReadableAt(scale, smallest, chosen); });
}

int PercentShrinkingReadably(double scale, double smallest, double chosen, int shrinksTo) {
    // Text that reads at `scale` is left unraised, and a step that shrinks the sheet may come
    // after the raise: it keeps that text reading rather than count on a raise that may not follow.
    const double kept = PrintsReadably(smallest, scale) ? smallest : 0.0;
    return std::min(shrinksTo, LeastPercent([&](double to) {
                        return ReadableAt(to, smallest, chosen) && ReadableAt(to, smallest, kept);
                    }));
}

}  // namespace paper
