// Makes a word-processor template (.dotx) from its description: an A4 page with 20 mm
// margins in Arial, a footer "Лист N из M", and the description's blocks in order:
//   {"p": "text", "align": "center"|"right"|"both", "bold": true, "size": 14}
//   {"table": {"columns": ["…"], "widths": [mm…], "rows": n}}   (heading row and n empty rows)
//   {"textbox": ["line", …], "width": mm, "height": mm}           (right-aligned, in both
//                                                                  drawing forms)
// Usage: make_doc_template <description.json> <template.dotx>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>

#include "platform/archive/zip_entries.h"

namespace {

// Held per 10 mm so that the arithmetic stays in integers: one millimetre is about 56.7 twips.
constexpr int kTwipsPerMm10 = 567;  // twips in 10 mm
// Drawing sizes are in EMU, 914400 to the inch, which makes exactly 36000 to the millimetre.
constexpr long kEmuPerMm = 36000;

// Replaces <, >, & and the double quote with entities, so a description's text cannot break the
// XML around it.
QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Builds the complete w:rPr element that Paragraph puts into its run, or an empty string when the
// block asks for neither bold nor a size, leaving the run with the defaults from kStyles.
QString RunLook(const QJsonObject& block) {
    QString look;
    if (block.value(QStringLiteral("bold")).toBool()) {
        look += QStringLiteral("<w:b/>");
    }
    // The format counts sizes in half-points, so 14 becomes 28. A missing or fractional size reads
    // as 0 and adds nothing. szCs repeats the size for complex scripts.
    if (const int size = block.value(QStringLiteral("size")).toInt(); size > 0) {
        look += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(size * 2);
    }
    return look.isEmpty() ? QString()
                          : QStringLiteral("<w:rPr>") + look + QStringLiteral("</w:rPr>");
}

// The shared builder for body text, table cells and text box lines. align goes unchanged into
// w:jc, so it takes the format's own words, such as "both" for justified text. runLook must be a
// whole w:rPr element or empty.
QString Paragraph(const QString& text, const QString& align, const QString& runLook) {
    QString xml = QStringLiteral("<w:p>");
    if (!align.isEmpty()) {
        xml += QStringLiteral("<w:pPr><w:jc w:val=\"%1\"/></w:pPr>").arg(align);
    }
    // Empty text still gives a valid, blank paragraph, just without a run, and then runLook is not
    // used. Table cells and the paragraph after a table rely on this.
    if (!text.isEmpty()) {
        // Without xml:space="preserve" a reader may drop spaces at the start and end of the text.
        xml += QStringLiteral("<w:r>") + runLook + QStringLiteral("<w:t xml:space=\"preserve\">") +
               Escaped(text) + QStringLiteral("</w:t></w:r>");
    }
    return xml + QStringLiteral("</w:p>");
}

// The number of columns comes from "columns" alone. "widths" is matched to it by index, and extra
// widths are ignored.
QString Table(const QJsonObject& table) {
    const QJsonArray columns = table.value(QStringLiteral("columns")).toArray();
    const QJsonArray widths = table.value(QStringLiteral("widths")).toArray();
    QString grid;
    QStringList cellWidths;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // A width that is missing or not a whole number counts as 30 mm: 30 * 567 / 10 = 1701
        // twips. Multiplying before dividing keeps the precision; 25 mm gives 14175 / 10 = 1417,
        // with the remainder cut off.
        const int twips = widths.at(i).toInt(30) * kTwipsPerMm10 / 10;
        cellWidths.append(QString::number(twips));
        grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(twips);
    }
    // Makes heading and empty rows alike. It loops over the columns rather than over texts, so an
    // empty array still yields a full row: reading past its end gives an undefined value, which
    // becomes empty text. Each cell must hold a paragraph, and Paragraph supplies one even then.
    const auto row = [&](const QJsonArray& texts, bool heading) {
        QString xml = QStringLiteral("<w:tr>");
        for (qsizetype i = 0; i < columns.size(); ++i) {
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>")
                       .arg(cellWidths[i]) +
                   Paragraph(texts.at(i).toString(), heading ? QStringLiteral("center") : QString(),
                             heading ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString()) +
                   QStringLiteral("</w:tc>");
        }
        return xml + QStringLiteral("</w:tr>");
    };
    // The borders come from the TableGrid style in kStyles, so the two names must stay equal. The
    // grid repeats the widths that the cells carry, and the heading row is built from the column
    // titles.
    QString xml = QStringLiteral(
                      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
                      "w:type=\"auto\"/></w:tblPr><w:tblGrid>") +
                  grid + QStringLiteral("</w:tblGrid>") + row(columns, true);
    // A missing, zero or negative count leaves the heading row alone.
    for (int i = 0; i < table.value(QStringLiteral("rows")).toInt(); ++i) {
        xml += row(QJsonArray(), false);
    }
    // A table is followed by a paragraph, as the format asks.
    return xml + QStringLiteral("</w:tbl>") + Paragraph({}, {}, {});
}

// A text box anchored to the paragraph, right-aligned: the drawing form and, for older readers,
// the same box in the vector form.
QString TextBox(const QJsonObject& block, int id) {
    // The lines are turned into paragraphs once, and both forms of the box embed the same result.
    QString content;
    for (const QJsonValue line : block.value(QStringLiteral("textbox")).toArray()) {
        content += Paragraph(line.toString(), {}, {});
    }
    const int widthMm = block.value(QStringLiteral("width")).toInt(80);
    const int heightMm = block.value(QStringLiteral("height")).toInt(35);
    // The drawing form needs EMU: the default box of 80 by 35 mm becomes 2880000 by 1260000. The
    // vector form below takes the millimetres as they are.
    const long cx = widthMm * kEmuPerMm;
    const long cy = heightMm * kEmuPerMm;
    // %1 and %2 appear twice, as the anchor's extent and as the shape's own, and must agree. The
    // content is substituted last on purpose: each arg() call replaces the lowest marker left in
    // the string, so a "%1" typed in a description would be overwritten if a number followed it.
    const QString drawing =
        QStringLiteral(
            "<wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" "
            "simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" "
            "allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
            "<wp:positionH relativeFrom=\"margin\"><wp:align>right</wp:align></wp:positionH>"
            "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset>"
            "</wp:positionV><wp:extent cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" "
            "r=\"0\" b=\"0\"/><wp:wrapTopAndBottom/><wp:docPr id=\"%3\" name=\"TextBox %3\"/>"
            "<wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
            "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
            "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
            "<a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
            "</a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln></wps:spPr><wps:txbx>"
            "<w:txbxContent>%4</w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" "
            "vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" "
            "bIns=\"45720\" anchor=\"t\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData>"
            "</a:graphic></wp:anchor>")
            .arg(cx)
            .arg(cy)
            .arg(id)
            .arg(content);
    // Size, position and wrapping repeat those of the drawing form in VML terms, so a change to
    // one form needs the same change in the other. Here too the content is the last argument.
    const QString vml =
        QStringLiteral(
            "<w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
            "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
            "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>"
            "<v:shape id=\"TextBox%3\" o:spid=\"_x0000_s%3\" type=\"#_x0000_t202\" "
            "style=\"position:absolute;margin-left:0;margin-top:0;width:%1mm;height:%2mm;"
            "z-index:1;mso-position-horizontal:right;mso-position-horizontal-relative:margin\" "
            "stroked=\"f\" filled=\"f\"><v:textbox><w:txbxContent>%4</w:txbxContent>"
            "</v:textbox><w10:wrap type=\"topAndBottom\"/></v:shape></w:pict>")
            .arg(widthMm)
            .arg(heightMm)
            .arg(id)
            .arg(content);
    // A reader that understands the wps namespace takes the Choice branch and others take the
    // Fallback, so only one of the two boxes is shown.
    return QStringLiteral(
               "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>") +
           drawing + QStringLiteral("</w:drawing></mc:Choice><mc:Fallback>") + vml +
           QStringLiteral("</mc:Fallback></mc:AlternateContent></w:r></w:p>");
}

// Turns the blocks into the main document part, in their given order. The key present picks the
// builder: "table" is tested first, then "textbox", and anything else is taken as a paragraph, so
// a block without a known key becomes a blank one.
QByteArray Document(const QJsonArray& blocks) {
    QString body;
    int shapes = 0;
    for (const QJsonValue value : blocks) {
        const QJsonObject block = value.toObject();
        if (block.contains(QStringLiteral("table"))) {
            body += Table(block.value(QStringLiteral("table")).toObject());
        } else if (block.contains(QStringLiteral("textbox"))) {
            // Numbering starts at 1 and grows with each box, which keeps the shape ids distinct
            // within the document.
            body += TextBox(block, ++shapes);
        } else {
            body += Paragraph(block.value(QStringLiteral("p")).toString(),
                              block.value(QStringLiteral("align")).toString(), RunLook(block));
        }
    }
    // Section properties must come last in the body. Sizes are in twips: 11906 by 16838 is 210 by
    // 297 mm, 1134 is 20 mm, and 567 puts the footer 10 mm from the edge. rIdFooter must match the
    // id in kDocumentRelations.
    const QString page = QStringLiteral(
        "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
        "w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/>"
        "</w:sectPr>");
    // Each prefix used by the builders has to be declared on this root element, or the part is not
    // well-formed for a namespace-aware parser. The body is joined with + instead of arg(), so
    // percent signs in texts stay untouched.
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<w:document "
                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
                "wordprocessingDrawing\" "
                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
                "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
                "mc:Ignorable=\"wps\"><w:body>") +
            body + page + QStringLiteral("</w:body></w:document>"))
        .toUtf8();
}

// The template.main type is what marks the package as a template rather than an ordinary document.
// Each part name here must match an entry written in main, with a leading slash added.
const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/footer1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
    "</Types>";

// The entry point of the package: a reader follows this relationship to find the main document
// part.
const char* const kPackageRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Targets are relative to the word folder. The footer is looked up by its id from the section
// properties, while the styles part is found by its relationship type.
const char* const kDocumentRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rIdStyles\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/><Relationship Id=\"rIdFooter\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
    "Target=\"footer1.xml\"/></Relationships>";

// Text defaults to 12 pt (24 half-points) with 6 pt after each paragraph (120 twips) and single
// spacing. TableGrid sets the space after to 0 so that rows stay tight, and draws its lines at 4
// eighths of a point, that is 0.5 pt.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" "
    "w:eastAsia=\"Arial\" w:cs=\"Arial\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
    "<w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"120\" w:line=\"240\" w:lineRule=\"auto\"/>"
    "</w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "</w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
    "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
    "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
    "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
    "<w:basedOn w:val=\"TableNormal\"/><w:pPr><w:spacing w:after=\"0\"/></w:pPr><w:tblPr>"
    "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/></w:tblBorders>"
    "</w:tblPr></w:style></w:styles>";

// The page number and page count are fields; the "1" inside each is only the stored result until
// the reader recalculates it. The text is 9 pt. The Cyrillic letters are copied as raw bytes, so
// the compiler must store this literal as UTF-8 to match the XML declaration.
const char* const kFooter =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
    "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t xml:space=\"preserve\">Лист </w:t></w:r>"
    "<w:fldSimple w:instr=\" PAGE \"><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>1</w:t>"
    "</w:r></w:fldSimple>"
    "<w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t xml:space=\"preserve\"> из </w:t></w:r>"
    "<w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:rPr><w:sz w:val=\"18\"/></w:rPr><w:t>1</w:t>"
    "</w:r></w:fldSimple></w:p></w:ftr>";

}  // namespace

// Exits with 2 on a wrong number of arguments, 1 when reading, parsing or writing fails, and 0 on
// success. Messages go to stderr.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_doc_template <description.json> <template.dotx>\n");
        return 2;
    }
    QFile description(QString::fromLocal8Bit(argv[1]));
    if (!description.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(description.readAll(), &parseError);
    // A parse error leaves the document null. Valid JSON without a "blocks" array passes this
    // check and gives a template with an empty body and the footer.
    if (json.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(parseError.errorString()));
        return 1;
    }
    // The names are the paths inside the archive. They have to agree with the content types and
    // with both relationship parts, so renaming or adding a part means changing those constants as
    // well.
    const archives::ZipEntries entries = {
        {QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(kPackageRelations)},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(kDocumentRelations)},
        {QStringLiteral("word/document.xml"),
         Document(json.object().value(QStringLiteral("blocks")).toArray())},
        {QStringLiteral("word/styles.xml"), QByteArray(kStyles)},
        {QStringLiteral("word/footer1.xml"), QByteArray(kFooter)},
    };
    QString error;
    if (!archives::WriteZipEntries(QString::fromLocal8Bit(argv[2]), entries, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
