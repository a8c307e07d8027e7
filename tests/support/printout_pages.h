#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/sheet/workbook.h"
#include "tests/support/office_pdf.h"
#include "tests/support/printout_figures.h"

// What a reader of a printed workbook finds on its pages, as the office suite printed them and
// poppler read them back, each sheet checked against its own pages:
// - every page that carries figures names its rows: it holds one of the labels of the rows;
// - every page that carries figures or names rows heads their columns: it holds one of the
//   texts of the table's heading (the rows the sheet repeats on every page, else those over the
//   run of figure rows that ends the table);
// - every row's name prints on some page, each of its words drawn (a name its cell's edge
//   cuts short is told as a cut word); so does every block's name of the heading (a product's
//   over its columns, where products are the table's columns);
// - the sheet's first page holds the head (every text above the table's heading: the
//   institution, the title, the date, a form's code box), each whole;
// - the texts below the table's last row (the signature block, a sum in words) stand whole on
//   one page, the one that holds the table's last row; where such a text also stands above that
//   row (a responsible person named in the head and signing), only its copies below it count;
// - those texts stand on the sheet's last page, the signatures ending the document;
// - a row's name prints on the page of its figures: the office suite draws a name whose rows
//   a page break parts on both pages, and clips it away on one;
// - a block of the heading (a name over two columns or more, such as a product's) prints on
//   one strip: its name is neither cut nor clipped away at a strip's edge;
// - the institution, its ИНН and the date of the head, where the sheet carries them, show on
//   the first page, every word of them drawn;
// - no text prints smaller than about 5,5 pt, no word is cut, no cell shows "###";
// - every figure prints as the sheet shows it, at its decimals, and every word of the
//   signatures is drawn on the last page, none clipped away by its cell.
// The rows of the table are those holding a figure (a number that is no date); their labels,
// the texts of the column that holds most texts beside figures.
namespace printout_pages {

// The text with all white space taken out: a cell's text wraps on paper where its width ends,
// and pdftotext reads its lines with their breaks.
inline QString Squeezed(const QString& text) {
    QString squeezed;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            squeezed += c;
        }
    }
    return squeezed;
}

inline bool HasLetters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Whether a page's text carries a figure (as the office suite shows it: digits with a fraction,
// under either decimal separator, which no date or heading number has) other than `own`, those
// its head shows beside the names of their own rows (a head's table of costs): a page holding
// the head alone names no row of the table, and needs not. The office suite writes the decimal
// separator of its own locale, so figures are compared with either.
inline bool CarriesFiguresBesides(const QString& page, const QStringList& own) {
    static const QRegularExpression figure(
        QStringLiteral("(?<![\\d.,])\\d+[.,]\\d{1,3}(?![\\d.,])"));
    for (QRegularExpressionMatchIterator it = figure.globalMatch(page); it.hasNext();) {
        const QString printed = it.next().captured();
        if (!own.contains(printed) && !own.contains(QString(printed).replace(u'.', u','))) {
            return true;
        }
    }
    return false;
}

inline bool CarriesFigures(const QString& page) {
    return CarriesFiguresBesides(page, {});
}

struct Table {
    int headTop = 1;     // the first row of the sheet's head
    int headingTop = 0;  // the first row of the table's heading: the head ends above it
    int lastRow = 0;     // the table's last row with a figure
    QStringList labels;  // of the table's rows, in order, squeezed
    QStringList names;   // the same labels as the sheet writes them, their white space simplified
    QStringList head;    // the texts above the heading
    QStringList above;   // the texts above the last row, the head's among them
    QStringList after;   // the texts below the last row
    QStringList
        signatures;        // the same texts as the sheet writes them, their white space simplified
    QStringList blocks;    // the names over two columns or more in the table's heading
    QStringList headings;  // the same names as the sheet writes them, their white space simplified
    // What the head carries of the institution, its ИНН and the date, each {what, text}.
    std::vector<std::pair<QString, QString>> identity;
    // The figures among the texts above the heading.
    QStringList headFigures;
    // The texts of the table's column headings, squeezed: those of the rows the sheet repeats
    // on every page, or where it repeats none, of the rows of texts right above the run of
    // figure rows that ends the table.
    QStringList columnHeads;
    // The names of rows that hold none in the labels' column (a total's caption merged over the
    // names' columns): the first text left of their figures, squeezed.
    QStringList otherNames;
    // The other name of a row after the last labelled one (the day's totals), squeezed: the
    // signatures print on its page or on the last label's.
    QString lastName;
};

// The words of `text` a reader looks for: those with a letter or a digit.
inline QStringList Words(const QString& text) {
    QStringList words;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
            words << word;
        }
    }
    return words;
}

// Whether `shown`, the words a page draws in poppler's order, hold the words of a name in
// its order. The lines of a wrapped name keep their order while a neighbouring row's wrapped
// name may interleave with them, so the name's words need not stand together; a word the
// office suite broke at a line's end (inside it, or after a hyphen) reads as its pieces in
// order. Poppler reads a name that stands close to its neighbour's text, a number before it
// or after it, as one word with it: its first word may end a word read, its last one start
// one, where a letter meets a digit there.
inline bool HoldsWords(const QStringList& shown, const QStringList& name) {
    if (name.isEmpty()) {
        return true;
    }
    // Where the name's own letter `mine` meets `other` of the word read: a letter and a digit
    // part two texts, a digit and a comma continue a number.
    const auto apart = [](QChar mine, QChar other) {
        return !mine.isLetterOrNumber() || (mine.isLetter() && other.isDigit()) ||
               (mine.isDigit() && other.isLetter());
    };
    // Each state: how much of the name is read, as {words whole, letters of the next one}.
    std::vector<std::pair<qsizetype, qsizetype>> states{{0, 0}};
    for (const QString& word : shown) {
        const std::size_t known = states.size();
        for (std::size_t s = 0; s < known; ++s) {
            const auto [whole, part] = states[s];
            const QStringView rest = QStringView(name[whole]).mid(part);
            const bool last = whole + 1 == name.size();
            std::pair<qsizetype, qsizetype> next;
            if (rest == word ||
                (whole == 0 && part == 0 && word.size() > rest.size() && word.endsWith(rest) &&
                 apart(rest.front(), word[word.size() - rest.size() - 1]))) {
                next = {whole + 1, 0};
            } else if (rest.startsWith(word)) {
                next = {whole, part + word.size()};
            } else if (last && word.size() > rest.size() && word.startsWith(rest) &&
                       apart(rest.back(), word[rest.size()])) {
                return true;
            } else {
                continue;
            }
            if (next.first == name.size()) {
                return true;
            }
            if (std::find(states.begin(), states.end(), next) == states.end()) {
                states.push_back(next);
            }
        }
    }
    return false;
}

// The start of a name that `shown`, a page's words, print one after another from `at`: its
// words whole, then the start of the next one where the edge of its cell cut it.
struct PrintedStart {
    QString text;
    qsizetype letters = 0;  // of the name, white space aside
};
inline PrintedStart StartOf(const QStringList& shown, qsizetype at, const QStringList& name) {
    PrintedStart start;
    for (qsizetype w = 0; w < name.size() && at + w < shown.size(); ++w) {
        const QString& word = shown[at + w];
        if (word != name[w] && !name[w].startsWith(word)) {
            break;
        }
        start.text += (w > 0 ? QStringLiteral(" ") : QString()) + word;
        start.letters += word.size();
        if (word != name[w]) {
            break;
        }
    }
    return start;
}

// Letters enough of a name's start to tell its row, where no other row's name starts so.
constexpr qsizetype kTellingLetters = 8;

// The institution, its ИНН and the date that the rows [top, bottom) of the head carry:
// the value beside the caption "Учреждение" or a name of one, the number beside "ИНН" (or after
// it in its cell), a date or a text holding one.
inline std::vector<std::pair<QString, QString>> IdentityOf(
    const sheet::Worksheet& ws, int top, int bottom, int left, int right,
    const std::function<bool(int, int)>& shown) {
    static const QRegularExpression date(
        QStringLiteral("\\d{1,2}\\.\\d{2}\\.\\d{2,4}|«?\\d{1,2}»?\\s+(января|февраля|марта|"
                       "апреля|мая|июня|июля|августа|сентября|октября|ноября|декабря)"));
    static const QRegularExpression inn(QStringLiteral("^ИНН\\s*:?\\s*(\\d{10,12})$"));
    std::vector<std::pair<QString, QString>> found;
    const auto add = [&](const char* what, const QString& text) {
        const std::pair<QString, QString> item{QString::fromUtf8(what), text.simplified()};
        if (!item.second.isEmpty() && std::find(found.begin(), found.end(), item) == found.end()) {
            found.push_back(item);
        }
    };
    for (int r = top; r < bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (!shown(r, c)) {
                continue;
            }
            const sheet::Range cell = ws.Cells(r, c);
            const QString text = cell.text().simplified();
            // The value beside a caption: the next cell of the row that holds a text.
            const auto beside = [&] {
                for (int v = cell.MergeArea().rect().right + 1; v <= right; ++v) {
                    if (shown(r, v) && !ws.Cells(r, v).text().trimmed().isEmpty()) {
                        return ws.Cells(r, v).text();
                    }
                }
                return QString();
            };
            if (text == QStringLiteral("Учреждение") || text == QStringLiteral("Учреждение:")) {
                add("institution", beside());
            } else if (text.size() > 30 &&
                       text.contains(QStringLiteral("учреждение"), Qt::CaseInsensitive)) {
                add("institution", text);
            } else if (text == QStringLiteral("ИНН") || text == QStringLiteral("ИНН:")) {
                add("ИНН", beside());
            } else if (const QRegularExpressionMatch m = inn.match(text); m.hasMatch()) {
                add("ИНН", m.captured(1));
            } else if (cell.value().isDate() || date.match(text).hasMatch()) {
                add("date", text);
            }
        }
    }
    return found;
}

inline Table ReadTable(const sheet::Worksheet& ws) {
    Table table;
    const sheet::PageSetup page = ws.pageSetup();
    const sheet::Range last = ws.LastCell();
    const int top = page.printArea ? page.printArea->top : 1;
    const int bottom = page.printArea ? page.printArea->bottom : last.row();
    const int left = page.printArea ? page.printArea->left : 1;
    const int right = page.printArea ? page.printArea->right : last.column();
    const auto shown = [&](int r, int c) {
        const sheet::Range cell = ws.Cells(r, c);
        const sheet::CellRect area = cell.MergeArea().rect();
        return !ws.Rows(r).hidden() && !ws.Columns(c).hidden() && area.top == r && area.left == c;
    };
    std::vector<int> figureRows;
    std::map<int, int> textsBesideFigures;
    for (int r = top; r <= bottom; ++r) {
        bool figure = false;
        for (int c = left; c <= right && !figure; ++c) {
            const sheet::CellValue value = ws.Cells(r, c).value();
            figure = shown(r, c) && value.isNumber() && !value.isDate();
        }
        if (!figure || (page.repeatRows && r <= page.repeatRows->bottom)) {
            continue;
        }
        figureRows.push_back(r);
        for (int c = left; c <= right; ++c) {
            if (shown(r, c) && HasLetters(ws.Cells(r, c).text())) {
                ++textsBesideFigures[c];
            }
        }
    }
    if (figureRows.empty()) {
        return table;
    }
    int column = 0;
    for (const auto& [c, count] : textsBesideFigures) {
        if (column == 0 || count > textsBesideFigures[column]) {
            column = c;
        }
    }
    for (const int r : figureRows) {
        const QString name = ws.Cells(r, column).text().simplified();
        if (HasLetters(name)) {
            table.labels << Squeezed(name);
            table.names << name;
            table.lastName.clear();
            continue;
        }
        for (int c = left; c <= right && !ws.Cells(r, c).value().isNumber(); ++c) {
            const QString text = Squeezed(ws.Cells(r, c).text());
            if (shown(r, c) && HasLetters(text)) {
                table.otherNames << text;
                table.lastName = text;
                break;
            }
        }
    }
    table.headTop = top;
    table.headingTop = page.repeatRows ? page.repeatRows->top : figureRows.front();
    table.lastRow = figureRows.back();
    const auto textsOf = [&](int from, int to) {
        QStringList texts;
        for (int r = from; r <= to; ++r) {
            for (int c = left; c <= right; ++c) {
                const QString text = Squeezed(ws.Cells(r, c).text());
                if (shown(r, c) && HasLetters(text)) {
                    texts << text;
                }
            }
        }
        return texts;
    };
    table.head = textsOf(top, table.headingTop - 1);
    for (int r = top; r < table.headingTop; ++r) {
        for (int c = left; c <= right; ++c) {
            const QString text = Squeezed(ws.Cells(r, c).text());
            if (shown(r, c) && CarriesFigures(text)) {
                table.headFigures << text;
            }
        }
    }
    table.identity = IdentityOf(ws, top, table.headingTop, left, right, shown);
    const int repeated = page.repeatColumns ? page.repeatColumns->right : left - 1;
    for (int r = table.headingTop; r < figureRows.front(); ++r) {
        for (int c = std::max(left, repeated + 1); c <= right; ++c) {
            const sheet::CellRect area = ws.Cells(r, c).MergeArea().rect();
            const QString text = Squeezed(ws.Cells(r, c).text());
            if (shown(r, c) && area.right > area.left && HasLetters(text) &&
                !table.blocks.contains(text)) {
                table.blocks << text;
                table.headings << ws.Cells(r, c).text().simplified();
            }
        }
    }
    if (page.repeatRows) {
        table.columnHeads = textsOf(page.repeatRows->top, page.repeatRows->bottom);
    } else {
        // The rows of texts over the run of figure rows that ends the table (those over its
        // last page where the sheet copies its heading onto each page itself).
        int r = table.lastRow;
        for (auto at = figureRows.rbegin(); at != figureRows.rend() && *at == r; ++at) {
            --r;
        }
        for (; r >= top; --r) {
            const QStringList texts = textsOf(r, r);
            if (texts.isEmpty()) {
                break;
            }
            table.columnHeads << texts;
        }
    }
    table.above = textsOf(top, table.lastRow);
    table.after = textsOf(table.lastRow + 1, bottom);
    for (int r = table.lastRow + 1; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const QString text = ws.Cells(r, c).text().simplified();
            if (shown(r, c) && HasLetters(text)) {
                table.signatures << text;
            }
        }
    }
    return table;
}

// The size a word prints at, in points: poppler's box of a word is as tall as the face's
// ascent and descent, 1,3 times its size in the faces the tests print with, across its line,
// whether the line runs along the page or upwards (a column's heading turned on its side). Along
// its line, a word of four letters or more is longer than that, one of up to three letters is
// shorter.
inline double PrintedSize(const PdfWord& word) {
    constexpr double kBoxPerPoint = 1.3;
    const double width = word.box.width();
    const double height = word.box.height();
    return (word.text.size() >= 4 ? std::min(width, height) : std::max(width, height)) /
           kBoxPerPoint;
}

// Text smaller than 5,5 pt is hard to read on paper; the measure reads a size that exact
// within a twentieth of a point.
constexpr double kSmallestPrintedSize = 5.45;

// The words of `page` a clip cuts, each once: a merged cell's text cut at the edge of the strip
// it stands on, or at the foot or head of the page where a break parts its rows. A clip's top or
// bottom that passes a word's box near its top or bottom trims an accent or a descender, which
// still reads: it cuts the word where it passes through its middle half.
inline std::vector<const PdfWord*> CutWords(const PrintedPage& page) {
    std::vector<const PdfWord*> cut;
    for (const QRectF& clip : page.cuts) {
        for (const PdfWord& word : page.words) {
            const QRectF& box = word.box;
            const auto crosses = [&](double x) {
                return box.left() < x - 0.5 && box.right() > x + 0.5;
            };
            const auto passesMiddle = [&](double y) {
                const double quarter = box.height() / 4;
                return box.top() + quarter < y && box.bottom() - quarter > y;
            };
            const bool acrossStrip =
                box.center().y() > clip.top() && box.center().y() < clip.bottom() &&
                ((office_pdf::Fractional(clip.left()) && crosses(clip.left())) ||
                 (office_pdf::Fractional(clip.right()) && crosses(clip.right())));
            const bool acrossPage =
                box.center().x() > clip.left() && box.center().x() < clip.right() &&
                ((office_pdf::Fractional(clip.top()) && passesMiddle(clip.top())) ||
                 (office_pdf::Fractional(clip.bottom()) && passesMiddle(clip.bottom())));
            if ((acrossStrip || acrossPage) &&
                std::find(cut.begin(), cut.end(), &word) == cut.end()) {
                cut.push_back(&word);
            }
        }
    }
    return cut;
}

// The faults of `pages` [first, end) of one sheet read as `table`, numbered among all the
// pages of the workbook, `where` naming the sheet; where `headingOnce` (the user chose one
// continuous list), the table's heading is looked for on its first page only.
inline void SheetPageFaults(const Table& table, const std::vector<PrintedPage>& pages, int first,
                            int end, const QString& where, QStringList* faults,
                            bool headingOnce = false) {
    QStringList squeezed;
    for (int p = first; p < end; ++p) {
        squeezed << Squeezed(pages[std::size_t(p)].text);
    }
    if (table.labels.isEmpty() || squeezed.isEmpty()) {
        return;
    }
    // A label long enough to tell a row, short enough to stay within a line of a wrapped cell's.
    const auto holdsLabel = [&](int page, const QString& label) {
        return squeezed[page].contains(label.left(24));
    };
    const auto name = [&](int page) {
        return where + QStringLiteral("page %1").arg(first + page + 1);
    };
    for (int p = 0; p < squeezed.size(); ++p) {
        const auto holds = [&](const QString& label) { return holdsLabel(p, label); };
        const bool named = std::any_of(table.labels.begin(), table.labels.end(), holds) ||
                           std::any_of(table.otherNames.begin(), table.otherNames.end(), holds);
        const bool figures =
            CarriesFiguresBesides(pages[std::size_t(first + p)].text, table.headFigures);
        if (figures && !named) {
            *faults << name(p) + QStringLiteral(": figures without the names of their rows");
        }
        // A page of the table's rows, their figures whole numbers perhaps (eggs in pieces).
        if ((figures || named) && (p == 0 || !headingOnce) && !table.columnHeads.isEmpty() &&
            std::none_of(table.columnHeads.begin(), table.columnHeads.end(),
                         [&](const QString& text) { return squeezed[p].contains(text); })) {
            *faults << name(p) + QStringLiteral(": figures without their columns' headings");
        }
    }
    // Every named row and every block of the heading prints on some page, its name's words
    // drawn there. A name its cell's edge clips prints its start alone: that is a cut name
    // where the start tells its row or column.
    std::vector<QStringList> shown(squeezed.size());
    for (int p = 0; p < squeezed.size(); ++p) {
        for (const PdfWord& word : pages[std::size_t(first + p)].words) {
            if (!word.hidden) {
                shown[std::size_t(p)] << word.text;
            }
        }
    }
    const auto tellLost = [&](const QStringList& names, const QString& kind) {
        QStringList missed;
        for (const QString& label : names) {
            const QStringList words = Words(label);
            // The pages whose text holds the name's start come first: one of them holds the
            // name where it prints whole, which spares reading the others word by word.
            const QString telling = Squeezed(label).left(24);
            std::vector<std::size_t> order;
            for (std::size_t p = 0; p < shown.size(); ++p) {
                if (squeezed[qsizetype(p)].contains(telling)) {
                    order.push_back(p);
                }
            }
            for (std::size_t p = 0; p < shown.size(); ++p) {
                if (!squeezed[qsizetype(p)].contains(telling)) {
                    order.push_back(p);
                }
            }
            if (missed.contains(label) ||
                std::any_of(order.begin(), order.end(),
                            [&](std::size_t p) { return HoldsWords(shown[p], words); })) {
                continue;
            }
            missed << label;
            int page = 0;
            PrintedStart start;
            for (int p = 0; p < int(shown.size()); ++p) {
                for (qsizetype at = 0; at < shown[std::size_t(p)].size(); ++at) {
                    const PrintedStart here = StartOf(shown[std::size_t(p)], at, words);
                    if (here.letters > start.letters) {
                        start = here;
                        page = p;
                    }
                }
            }
            const QString begins = Squeezed(start.text);
            if (start.letters >= kTellingLetters &&
                std::none_of(names.begin(), names.end(), [&](const QString& other) {
                    return other != label && Squeezed(other).startsWith(begins);
                })) {
                *faults << name(page) + QStringLiteral(": cut «%1» of the %2 «%3»")
                                            .arg(start.text, kind, label.left(60));
            } else {
                *faults << where + QStringLiteral("no page holds the %1 «%2»")
                                       .arg(kind, label.left(60));
            }
        }
    };
    tellLost(table.names, QStringLiteral("row"));
    tellLost(table.headings, QStringLiteral("column"));
    for (const QString& text : table.head) {
        if (!squeezed.front().contains(text)) {
            *faults << name(0) + QStringLiteral(": no «%1»").arg(text.left(60));
        }
    }
    // The texts of the signatures the sheet's last page lacks.
    QStringList unsigned_;
    for (const QString& text : table.after) {
        QStringList found, alone;
        for (int p = 0; p < squeezed.size(); ++p) {
            if (squeezed[p].contains(text)) {
                found << QString::number(first + p + 1);
                if (!holdsLabel(p, table.labels.back()) &&
                    (table.lastName.isEmpty() || !holdsLabel(p, table.lastName))) {
                    alone << QString::number(first + p + 1);
                }
            }
        }
        // Each copy standing above the last row may print on a page of its own.
        const auto above = std::count_if(table.above.begin(), table.above.end(),
                                         [&](const QString& t) { return t.contains(text); });
        if (found.size() == alone.size() || alone.size() > above) {
            *faults << where + QStringLiteral(
                                   "«%1» on pages {%2}, of which {%3} hold no table's last row")
                                   .arg(text.left(60), found.join(u','), alone.join(u','));
        }
        if (!squeezed.back().contains(text) && !unsigned_.contains(text.left(60))) {
            unsigned_ << text.left(60);
        }
    }
    if (!unsigned_.isEmpty()) {
        *faults << name(int(squeezed.size()) - 1) +
                       QStringLiteral(" (the last): no «%1» of the signatures")
                           .arg(unsigned_.join(QStringLiteral("», «")));
    }
    // A caption of the signatures the last page holds but does not draw whole: the edge of its
    // cell clipped a word of it away, or through.
    const PrintedPage& lastPage = pages[std::size_t(end - 1)];
    const std::vector<const PdfWord*> lastCut = CutWords(lastPage);
    QStringList drawn;
    for (const PdfWord& word : lastPage.words) {
        if (!word.hidden && std::find(lastCut.begin(), lastCut.end(), &word) == lastCut.end()) {
            drawn << word.text;
        }
    }
    for (const QString& text : table.signatures) {
        if (squeezed.back().contains(Squeezed(text)) && !HoldsWords(drawn, Words(text))) {
            *faults
                << name(int(squeezed.size()) - 1) +
                       QStringLiteral(": the signatures' «%1» cut by its cell").arg(text.left(60));
        }
    }
    // What the office suite wrote on a page but clipped away whole, or cut at the page's edge.
    for (int p = 0; p < squeezed.size(); ++p) {
        const PrintedPage& page = pages[std::size_t(first + p)];
        const std::vector<const PdfWord*> cut = CutWords(page);
        // A name clipped away whole: its words hidden one after another, the first of a run
        // (a short name) or within one.
        QString hidden;
        for (const PdfWord& word : page.words) {
            hidden += word.hidden ? Squeezed(word.text) : QStringLiteral("|");
        }
        const QStringList runs = hidden.split(u'|', Qt::SkipEmptyParts);
        QStringList parted, split;
        for (const QString& label : table.labels) {
            const QString start = label.left(24);
            if (!parted.contains(label) &&
                std::any_of(runs.begin(), runs.end(), [&](const QString& run) {
                    return run.startsWith(start) || (start.size() >= 8 && run.contains(start));
                })) {
                parted << label;
            }
        }
        for (const PdfWord& word : page.words) {
            const QString piece = Squeezed(word.text);
            const bool clipped =
                word.hidden || std::find(cut.begin(), cut.end(), &word) != cut.end();
            if (!clipped || piece.size() < 3 || !HasLetters(piece) ||
                std::any_of(parted.begin(), parted.end(),
                            [&](const QString& label) { return label.contains(piece); })) {
                continue;
            }
            for (const QString& block : table.blocks) {
                if (block.contains(piece) && !split.contains(block)) {
                    split << block;
                }
            }
        }
        for (const QString& label : parted) {
            *faults << name(p) + QStringLiteral(
                                     ": the name «%1» prints on another page than "
                                     "its figures")
                                     .arg(label.left(60));
        }
        for (const QString& block : split) {
            *faults << name(p) +
                           QStringLiteral(": «%1» parted between two strips").arg(block.left(60));
        }
    }
    // The institution, its ИНН and the date, each word drawn on the first page.
    const std::vector<PdfWord>& firstWords = pages[std::size_t(first)].words;
    for (const auto& [what, text] : table.identity) {
        for (const QString& word : Words(text)) {
            if (std::none_of(firstWords.begin(), firstWords.end(),
                             [&](const PdfWord& w) { return !w.hidden && w.text == word; })) {
                *faults << name(0) + QStringLiteral(": no %1 «%2»").arg(what, text.left(60));
                break;
            }
        }
    }
}

// The faults of one printed page whatever its sheet: text smaller than `smallestSize` points,
// words a clip cuts, cells too narrow for their figures.
inline void PrintedPageFaults(const PrintedPage& page, int number, QStringList* faults,
                              double smallestSize = kSmallestPrintedSize) {
    const PdfWord* smallest = nullptr;
    for (const PdfWord& word : page.words) {
        if (!word.hidden &&
            std::any_of(word.text.begin(), word.text.end(),
                        [](QChar c) { return c.isLetterOrNumber(); }) &&
            (smallest == nullptr || PrintedSize(word) < PrintedSize(*smallest))) {
            smallest = &word;
        }
    }
    if (smallest != nullptr && PrintedSize(*smallest) < smallestSize) {
        *faults << QStringLiteral("page %1: «%2» printed at %3 pt")
                       .arg(number)
                       .arg(smallest->text)
                       .arg(PrintedSize(*smallest), 0, 'f', 1);
    }
    QStringList cut;
    for (const PdfWord* word : CutWords(page)) {
        if (!cut.contains(word->text)) {
            cut << word->text;
        }
    }
    if (!cut.isEmpty()) {
        *faults << QStringLiteral("page %1: cut «%2»")
                       .arg(number)
                       .arg(cut.join(QStringLiteral("», «")));
    }
    if (page.text.contains(QStringLiteral("###"))) {
        *faults << QStringLiteral("page %1: «###» for a figure too wide for its cell").arg(number);
    }
}

}  // namespace printout_pages

// The faults a reader finds on the pages the office suite printed of `book`, its sheets one
// after another; one line each: "page N: why". Each sheet is checked against its own pages:
// every page carrying figures names its rows, the sheet's first page holds its head, the texts
// below its last row stand whole on the pages holding that row. Every page's text prints at a
// readable size (`smallestSize` points, smaller where the user chose a smaller text) and no word
// on it is cut.
inline QStringList PrintoutPageFaults(const sheet::Workbook& book, const PrintedPdf& pdf,
                                      double smallestSize = printout_pages::kSmallestPrintedSize,
                                      bool headingOnce = false) {
    using namespace printout_pages;
    QStringList faults;
    const int count = static_cast<int>(pdf.pages.size());
    for (int s = 1; s <= book.sheetCount(); ++s) {
        const sheet::Worksheet ws = book.Worksheets(s);
        const Table table = ReadTable(ws);
        int first = -1;
        int end = count;
        for (const auto& [name, page] : pdf.sheetStarts) {
            if (name == ws.name()) {
                first = page;
            }
        }
        for (const auto& [name, page] : pdf.sheetStarts) {
            if (page > first && page < end) {
                end = page;
            }
        }
        if (pdf.sheetStarts.empty() && book.sheetCount() == 1) {
            first = 0;
        }
        if (first < 0) {
            if (!table.labels.isEmpty()) {
                faults << QStringLiteral("sheet «%1»: no pages of its own").arg(ws.name());
            }
            continue;
        }
        const QString where =
            book.sheetCount() > 1 ? QStringLiteral("«%1» ").arg(ws.name()) : QString();
        SheetPageFaults(table, pdf.pages, first, end, where, &faults, headingOnce);
        printout_figures::FigureFaults(ws, pdf.pages, first, end, where, &faults);
    }
    for (int p = 0; p < count; ++p) {
        PrintedPageFaults(pdf.pages[std::size_t(p)], p + 1, &faults, smallestSize);
    }
    return faults;
}
