#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// LibreOffice's own program, or an empty text where it is not installed.
inline QString OfficeProgram() {
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    }
    return office;
}

namespace office_pdf {

inline void StartConversion(QProcess& convert, const QString& office, const QStringList& files,
                            const QString& outputFolder, const QString& profileFolder) {
    convert.start(office,
                  QStringList{QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=file://") + profileFolder,
                              QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), outputFolder} +
                      files);
}

// The error output of a conversion, or an empty text when it ended well.
inline QString ConversionEnd(QProcess& convert) {
    if (!convert.waitForFinished(600000)) {
        convert.kill();
        convert.waitForFinished();
        return QStringLiteral("LibreOffice did not end in time");
    }
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0) {
        return QString::fromUtf8(convert.readAllStandardError());
    }
    return QString();
}

}  // namespace office_pdf

// Converts `files` to PDF into `outputFolder` with LibreOffice in one run, its profile kept in
// `profileFolder`; the error output, or an empty text when it ended well.
inline QString ConvertToPdf(const QString& office, const QStringList& files,
                            const QString& outputFolder, const QString& profileFolder) {
    QProcess convert;
    office_pdf::StartConversion(convert, office, files, outputFolder, profileFolder);
    return office_pdf::ConversionEnd(convert);
}

// The same shared among `runs` LibreOffice processes side by side, each with a profile of its
// own in a folder under `profileFolder`, the files dealt to them in turn.
inline QString ConvertToPdfSideBySide(const QString& office, const QStringList& files,
                                      const QString& outputFolder, const QString& profileFolder,
                                      int runs) {
    // LibreOffice started with no file to convert waits as a running office would.
    if (files.isEmpty()) {
        return {};
    }
    runs = std::max(1, std::min<int>(runs, int(files.size())));
    std::vector<QStringList> shares(static_cast<std::size_t>(runs));
    for (qsizetype i = 0; i < files.size(); ++i) {
        shares[std::size_t(i % runs)] << files[i];
    }
    std::vector<std::unique_ptr<QProcess>> conversions;
    for (int r = 0; r < runs; ++r) {
        conversions.push_back(std::make_unique<QProcess>());
        office_pdf::StartConversion(*conversions.back(), office, shares[std::size_t(r)],
                                    outputFolder, profileFolder + QStringLiteral("/%1").arg(r));
    }
    QString errors;
    for (const auto& convert : conversions) {
        errors += office_pdf::ConversionEnd(*convert);
    }
    return errors;
}

// The PDF beside `outputFolder` that LibreOffice made of `file`.
inline QString PdfOf(const QString& file, const QString& outputFolder) {
    return QDir(outputFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
}

// The pages of a PDF as LibreOffice writes one (its page objects uncompressed); -1 when the
// file cannot be read or is no PDF.
inline int PdfPageCount(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray bytes = pdf.readAll();
    if (!bytes.startsWith("%PDF")) {
        return -1;
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(bytes).count(page));
}

// A poppler tool reading a PDF, started at once so several read side by side.
class PopplerRun {
public:
    PopplerRun(const QString& program, const QStringList& arguments)
        : program_(program), arguments_(arguments) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty()) {
            run_.start(path, arguments);
        }
    }
    ~PopplerRun() {
        if (run_.state() != QProcess::NotRunning) {
            run_.kill();
            run_.waitForFinished();
        }
    }

    // What the tool wrote; none where it is not installed or failed (`error` says which).
    std::optional<QByteArray> Output(QString* error) {
        if (run_.program().isEmpty()) {
            *error = program_ + QStringLiteral(" is not installed");
            return std::nullopt;
        }
        if (!run_.waitForFinished(60000) || run_.exitStatus() != QProcess::NormalExit ||
            run_.exitCode() != 0) {
            *error = program_ + QStringLiteral(" cannot read ") + arguments_.join(u' ') +
                     QStringLiteral(": ") + QString::fromUtf8(run_.readAllStandardError());
            return std::nullopt;
        }
        return run_.readAllStandardOutput();
    }

private:
    QString program_;
    QStringList arguments_;
    QProcess run_;
};

inline PopplerRun StartPageTexts(const QString& path) {
    return PopplerRun(QStringLiteral("pdftotext"),
                      {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                       path, QStringLiteral("-")});
}

// The pages' texts `run` read.
inline std::optional<QStringList> PageTextsOf(PopplerRun& run, QString* error) {
    const std::optional<QByteArray> text = run.Output(error);
    if (!text) {
        return std::nullopt;
    }
    // A form feed ends each page.
    QStringList pages = QString::fromUtf8(*text).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// The text of each page of a PDF as poppler's pdftotext reads it, in the order the pages were
// drawn; none where pdftotext is not installed or cannot read the file (`error` says which).
inline std::optional<QStringList> PdfPageTexts(const QString& path, QString* error) {
    PopplerRun run = StartPageTexts(path);
    return PageTextsOf(run, error);
}

// The pages' texts of each of `files` as LibreOffice prints them, converted in one run under
// `folder`; none where LibreOffice or pdftotext is missing or the conversion fails (`error`
// says which, `missing` whether a program is not installed).
inline std::optional<std::vector<QStringList>> OfficePageTexts(const QStringList& files,
                                                               const QString& folder,
                                                               QString* error, bool* missing) {
    *missing = true;
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return std::nullopt;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        *error = QStringLiteral("pdftotext is not installed");
        return std::nullopt;
    }
    *missing = false;
    const QString pdfFolder = folder + QStringLiteral("/pdf");
    *error = ConvertToPdf(office, files, pdfFolder, folder + QStringLiteral("/office"));
    if (!error->isEmpty()) {
        return std::nullopt;
    }
    std::vector<QStringList> texts;
    for (const QString& file : files) {
        std::optional<QStringList> pages = PdfPageTexts(PdfOf(file, pdfFolder), error);
        if (!pages) {
            return std::nullopt;
        }
        texts.push_back(std::move(*pages));
    }
    return texts;
}

// The first of `pages` that holds `text`, or -1.
inline int PageHolding(const QStringList& pages, const QString& text) {
    for (int p = 0; p < pages.size(); ++p) {
        if (pages[p].contains(text)) {
            return p;
        }
    }
    return -1;
}

// A word as poppler reads it off a page, its box in points from the page's top left corner.
// Hidden: the page's drawing shows none of its letters (the office suite wrote it but clipped
// it away whole, as the part of a cell that stands on another page).
struct PdfWord {
    QString text;
    QRectF box;
    bool hidden = false;
};

// What a printed page shows: its text, its words, and the edges where a clip cuts through a
// run of letters: the office suite draws a text whole and clips it to the part of its cell that
// stands on the page, so the text reads whole in the file while the paper shows a piece, or
// nothing of it.
struct PrintedPage {
    QString text;
    std::vector<PdfWord> words;
    // Each a clip's box one of whose sides cuts the letters drawn in it: a strip's edge, or a
    // page's foot or head through a cell's text.
    std::vector<QRectF> cuts;
};

// What pdftocairo draws of a PDF's pages: on each, the clips that cut letters and the origin
// of every letter drawn.
struct PageDrawings {
    std::vector<std::vector<QRectF>> cuts;
    std::vector<std::vector<QPointF>> glyphs;
};

// A PDF's pages, with the first page of each sheet of the workbook it was printed from (the
// bookmarks the office suite writes, one per sheet, in the sheets' order).
struct PrintedPdf {
    std::vector<PrintedPage> pages;
    std::vector<std::pair<QString, int>> sheetStarts;  // the sheet's name, its first page (0-based)
};

namespace office_pdf {

// The words of each page, from pdftotext's boxes.
inline PopplerRun StartWords(const QString& path) {
    return PopplerRun(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                       path, QStringLiteral("-")});
}
inline std::optional<std::vector<std::vector<PdfWord>>> PageWords(PopplerRun& run, QString* error) {
    const std::optional<QByteArray> html = run.Output(error);
    if (!html) {
        return std::nullopt;
    }
    std::vector<std::vector<PdfWord>> pages;
    QXmlStreamReader xml(*html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"page") {
            pages.emplace_back();
        } else if (xml.name() == u"word" && !pages.empty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QStringLiteral("xMin")).toDouble(),
                                  a.value(QStringLiteral("yMin")).toDouble());
            const QPointF bottomRight(a.value(QStringLiteral("xMax")).toDouble(),
                                      a.value(QStringLiteral("yMax")).toDouble());
            pages.back().push_back({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("pdftotext's boxes do not read: ") + xml.errorString();
        return std::nullopt;
    }
    return pages;
}

inline bool Fractional(double x) {
    return std::fabs(x - std::round(x)) > 0.001;
}

// The clips that cut letters on each page, and the letters drawn. pdftocairo draws a glyph
// inside a clip only where the clip cuts it, and then bounds the clip by the glyph's box rounded
// out to whole points: a side off the whole points is the clip's own, cutting through the
// letters; a glyph clipped away whole it does not draw at all.
inline PopplerRun StartCuts(const QString& path) {
    return PopplerRun(QStringLiteral("pdftocairo"),
                      {QStringLiteral("-svg"), path, QStringLiteral("-")});
}
// An SVG transform as pdftocairo writes one: matrix(a,b,c,d,e,f), translate(x,y), or none.
inline QTransform SvgTransform(const QString& written) {
    static const QRegularExpression call(QStringLiteral("(matrix|translate)\\(([^)]*)\\)"));
    const QRegularExpressionMatch m = call.match(written);
    if (!m.hasMatch()) {
        return QTransform();
    }
    QList<double> v;
    for (const QString& n :
         m.captured(2).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        v << n.toDouble();
    }
    if (m.captured(1) == u"translate") {
        return QTransform::fromTranslate(v.value(0), v.value(1));
    }
    return v.size() == 6 ? QTransform(v[0], v[1], v[2], v[3], v[4], v[5]) : QTransform();
}

inline std::optional<PageDrawings> PageDrawing(PopplerRun& run, QString* error) {
    const std::optional<QByteArray> svg = run.Output(error);
    if (!svg) {
        return std::nullopt;
    }
    std::map<QString, QRectF> clips;
    // A drawing of one page has no pages of its own.
    PageDrawings pages;
    pages.cuts.resize(1);
    pages.glyphs.resize(1);
    bool paged = false;
    QXmlStreamReader xml(*svg);
    QString clipId;
    // The transforms and clips of the groups the reader stands in; letters are defined once as
    // symbols, and drawn where each use of one stands.
    struct Group {
        QTransform transform;
        std::optional<QRectF> clip;
    };
    std::vector<Group> groups{Group{}};
    int symbols = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"g" && groups.size() > 1) {
                groups.pop_back();
            } else if (xml.name() == u"symbol") {
                --symbols;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"symbol") {
            ++symbols;
        } else if (xml.name() == u"clipPath") {
            clipId = a.value(QStringLiteral("id")).toString();
        } else if (xml.name() == u"path" && !clipId.isEmpty()) {
            QList<double> xs, ys;
            const QStringList parts = a.value(QStringLiteral("d"))
                                          .toString()
                                          .split(u' ', Qt::SkipEmptyParts)
                                          .filter(QRegularExpression(QStringLiteral("^[-\\d.]+$")));
            for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
                xs << parts[i].toDouble();
                ys << parts[i + 1].toDouble();
            }
            if (!xs.isEmpty()) {
                clips[clipId] = QRectF(QPointF(*std::min_element(xs.begin(), xs.end()),
                                               *std::min_element(ys.begin(), ys.end())),
                                       QPointF(*std::max_element(xs.begin(), xs.end()),
                                               *std::max_element(ys.begin(), ys.end())));
            }
            clipId.clear();
        } else if (xml.name() == u"page") {
            if (!paged) {
                pages.cuts.clear();
                pages.glyphs.clear();
                paged = true;
            }
            pages.cuts.emplace_back();
            pages.glyphs.emplace_back();
        } else if (xml.name() == u"g") {
            groups.push_back({SvgTransform(a.value(QStringLiteral("transform")).toString()) *
                                  groups.back().transform,
                              groups.back().clip});
            if (a.hasAttribute(QStringLiteral("clip-path"))) {
                static const QRegularExpression url(QStringLiteral("^url\\(#(.+)\\)$"));
                const auto clip =
                    clips.find(url.match(a.value(QStringLiteral("clip-path"))).captured(1));
                if (clip != clips.end()) {
                    groups.back().clip = clip->second;
                    if (Fractional(clip->second.left()) || Fractional(clip->second.right()) ||
                        Fractional(clip->second.top()) || Fractional(clip->second.bottom())) {
                        pages.cuts.back().push_back(clip->second);
                    }
                }
            }
        } else if (xml.name() == u"use" && symbols == 0) {
            const QPointF origin(a.value(QStringLiteral("x")).toDouble(),
                                 a.value(QStringLiteral("y")).toDouble());
            const QTransform own = SvgTransform(a.value(QStringLiteral("transform")).toString());
            const QPointF at = (own * groups.back().transform).map(origin);
            // A glyph drawn in a clip shows where it starts left of the clip's right side, at
            // most about a letter's width left of its left one.
            const std::optional<QRectF>& clip = groups.back().clip;
            if (!clip || (at.x() < clip->right() && at.x() > clip->left() - clip->height())) {
                pages.glyphs.back().push_back(at);
            }
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("pdftocairo's drawing does not read: ") + xml.errorString();
        return std::nullopt;
    }
    return pages;
}

// A text of the PDF's own: <FEFF…> in UTF-16, or (…) in bytes.
inline QString PdfString(const QString& written) {
    if (written.startsWith(u'<')) {
        const QByteArray bytes = QByteArray::fromHex(written.mid(1, written.size() - 2).toLatin1());
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        }
        return text;
    }
    return written.mid(1, written.size() - 2);
}

// The bookmarks of a PDF as LibreOffice writes them, each with the index of its page.
inline std::vector<std::pair<QString, int>> Bookmarks(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString bytes = QString::fromLatin1(pdf.readAll());
    static const QRegularExpression kids(
        QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
    QStringList pageObjects;
    for (const QRegularExpressionMatch& kid :
         reference.globalMatch(kids.match(bytes).captured(1))) {
        pageObjects << kid.captured(1);
    }
    static const QRegularExpression mark(
        QStringLiteral("/Title\\s*(<[0-9A-Fa-f]*>|\\((?:[^()\\\\]|\\\\.)*\\))\\s*/"
                       "Dest\\s*\\[\\s*(\\d+)\\s+\\d+\\s+R"));
    std::vector<std::pair<QString, int>> marks;
    for (const QRegularExpressionMatch& m : mark.globalMatch(bytes)) {
        marks.emplace_back(PdfString(m.captured(1)),
                           static_cast<int>(pageObjects.indexOf(m.captured(2))));
    }
    return marks;
}

}  // namespace office_pdf

namespace office_pdf {

// The words none of whose letters the page draws: each letter's origin stands inside its word's
// box within a point.
inline void MarkHidden(std::vector<PdfWord>& words, std::vector<QPointF> glyphs) {
    std::sort(glyphs.begin(), glyphs.end(),
              [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (PdfWord& word : words) {
        const QRectF around = word.box.adjusted(-1, -1, 1, 1);
        auto g = std::lower_bound(glyphs.begin(), glyphs.end(), around.top(),
                                  [](const QPointF& a, double y) { return a.y() < y; });
        word.hidden = true;
        for (; g != glyphs.end() && g->y() <= around.bottom() && word.hidden; ++g) {
            word.hidden = !around.contains(*g);
        }
    }
}

// The words on each page of a PDF the office program printed from a workbook, and the page each
// of its sheets begins on.
struct SheetWords {
    std::vector<std::vector<PdfWord>> pages;
    std::vector<std::pair<QString, int>> sheets;
};

// None where poppler's tools cannot read it (`error` says why; ToolsMissing tells the case a
// test skips).
inline std::optional<SheetWords> ReadSheetWords(const QString& path, QString* error) {
    PopplerRun run = StartWords(path);
    std::optional<std::vector<std::vector<PdfWord>>> pages = PageWords(run, error);
    if (!pages) {
        return std::nullopt;
    }
    return SheetWords{std::move(*pages), Bookmarks(path)};
}

inline bool ToolsMissing(const QString& error) {
    return error.endsWith(QStringLiteral("is not installed"));
}

// The three readers of one PDF, started side by side.
struct PdfReading {
    QString path;
    std::unique_ptr<PopplerRun> texts, words, drawing;
};

inline PdfReading StartReading(const QString& path) {
    // Each run is made in place: a running process does not move.
    return {path, std::unique_ptr<PopplerRun>(new PopplerRun(StartPageTexts(path))),
            std::unique_ptr<PopplerRun>(new PopplerRun(StartWords(path))),
            std::unique_ptr<PopplerRun>(new PopplerRun(StartCuts(path)))};
}

inline std::optional<PrintedPdf> FinishReading(PdfReading& reading, QString* error) {
    const std::optional<QStringList> texts = PageTextsOf(*reading.texts, error);
    if (!texts) {
        return std::nullopt;
    }
    std::optional<std::vector<std::vector<PdfWord>>> words = PageWords(*reading.words, error);
    if (!words) {
        return std::nullopt;
    }
    std::optional<PageDrawings> drawn = PageDrawing(*reading.drawing, error);
    if (!drawn) {
        return std::nullopt;
    }
    if (words->size() != static_cast<std::size_t>(texts->size()) ||
        drawn->cuts.size() != words->size()) {
        *error = QStringLiteral("poppler's tools read %1, %2 and %3 pages of ")
                     .arg(texts->size())
                     .arg(words->size())
                     .arg(drawn->cuts.size()) +
                 reading.path;
        return std::nullopt;
    }
    PrintedPdf pdf;
    for (std::size_t p = 0; p < words->size(); ++p) {
        std::vector<PdfWord>& pageWords = (*words)[p];
        MarkHidden(pageWords, std::move(drawn->glyphs[p]));
        pdf.pages.push_back(
            {texts->at(qsizetype(p)), std::move(pageWords), std::move(drawn->cuts[p])});
    }
    pdf.sheetStarts = Bookmarks(reading.path);
    return pdf;
}

}  // namespace office_pdf

// The pages of a PDF LibreOffice printed from a workbook, each with its text, words and cuts;
// none where poppler's tools are missing or cannot read it (`error` says which).
inline std::optional<PrintedPdf> ReadPrintedPdf(const QString& path, QString* error) {
    office_pdf::PdfReading reading = office_pdf::StartReading(path);
    return office_pdf::FinishReading(reading, error);
}

// The same for each of `paths`, `together` of them read side by side; an empty path reads as
// none. `errors` says why, for each.
inline std::vector<std::optional<PrintedPdf>> ReadPrintedPdfs(const QStringList& paths,
                                                              int together, QStringList* errors) {
    std::vector<std::optional<PrintedPdf>> pdfs(static_cast<std::size_t>(paths.size()));
    *errors = QStringList(paths.size(), QString());
    for (qsizetype first = 0; first < paths.size(); first += together) {
        std::vector<office_pdf::PdfReading> readings;
        const qsizetype end = std::min(paths.size(), first + together);
        for (qsizetype i = first; i < end; ++i) {
            readings.push_back(paths[i].isEmpty() ? office_pdf::PdfReading{}
                                                  : office_pdf::StartReading(paths[i]));
        }
        for (qsizetype i = first; i < end; ++i) {
            office_pdf::PdfReading& reading = readings[std::size_t(i - first)];
            if (reading.texts) {
                pdfs[std::size_t(i)] = office_pdf::FinishReading(reading, &(*errors)[i]);
            } else {
                (*errors)[i] = QStringLiteral("not printed");
            }
        }
    }
    return pdfs;
}
