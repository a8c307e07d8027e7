/*
 * Builds small template packages in a scratch folder, opens them as documents, replaces markers
 * and checks the text both in memory and after saving. The fixture's write() turns body XML into a
 * package and its open() loads one, so a test supplies only the paragraphs it needs. Saved files
 * are checked by reading the archive entries directly, by opening them again, or by converting
 * them with an installed office suite. Markers appear escaped as &lt;...&gt; in the XML but are
 * passed to ReplaceMarker with plain angle brackets.
 */
#include "platform/worddoc/word_document.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "platform/archive/zip_entries.h"
#include "tests/support/test_environment.h"

namespace {

const QByteArray kTemplateType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const QByteArray kDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// Kept as a constant so that a test can compare the saved part with it byte for byte.
const QByteArray kStyles =
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>";

// A template whose body is `body`, under the namespaces a word processor writes.
QByteArray Main(const QByteArray& body) {
    // Every prefix used by the test bodies has to be declared here, or the XML would not be well
    // formed under namespaces.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:body>" +
           body + "</w:body></w:document>";
}

class WordDocumentTest : public ProgramFolderTest {
protected:
    // Writes a package with `body` as its main part and returns its path. The content type given
    // to that part is the template one, so that saving has something to change. A second call with
    // the same name in one test targets the same path.
    QString write(const QByteArray& body, const QString& name = QStringLiteral("t.dotx")) {
        const QString path = scratchPath(name);
        const archives::ZipEntries entries = {
            {QStringLiteral("[Content_Types].xml"),
             "<?xml version=\"1.0\"?><Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/word/document.xml\" ContentType=\"" +
                 kTemplateType + "\"/></Types>"},
            // The package's relationships name its main part, as every office program needs.
            {QStringLiteral("_rels/.rels"),
             "<?xml version=\"1.0\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/officeDocument\" "
             "Target=\"word/document.xml\"/></Relationships>"},
            {QStringLiteral("word/document.xml"), Main(body)},
            {QStringLiteral("word/styles.xml"), kStyles},
        };
        QString error;
        EXPECT_TRUE(archives::WriteZipEntries(path, entries, error)) << error.toStdString();
        return path;
    }
    worddoc::Document open(const QString& path) {
        QString error;
        std::optional<worddoc::Document> document = worddoc::Document::Open(path, &error);
        EXPECT_TRUE(document) << error.toStdString();
        return std::move(*document);
    }
};

TEST_F(WordDocumentTest, MarkersAreReplacedAcrossRunsAndInBothTextBoxForms) {
    // Covers three layouts: a marker split over runs with different looks, two markers in one run
    // beside a marker that must stay, and a text box stored twice, once as a drawing and once as
    // its older fallback. Both stored forms need the value, since a reader shows one or the other.
    const QByteArray body =
        // Split over three runs as a word processor's spelling check leaves it; the value takes
        // the first run's look.
        "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Учреждение: &lt;Д</w:t></w:r>"
        "<w:r><w:t>О</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>О&gt;.</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>&lt;ДОО&gt; и &lt;ДОО&gt;, &lt;Другое&gt;</w:t></w:r></w:p>"
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wps:wsp>"
        "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Рисунок: &lt;ДОО&gt;</w:t></w:r></w:p>"
        "</w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice><mc:Fallback><w:pict>"
        "<v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Надпись: &lt;ДОО&gt;</w:t></w:r>"
        "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r><w:r><w:t>после</w:t></w:r></w:p>";
    worddoc::Document document = open(write(body));

    // The five are one split marker, two in the second paragraph and one in each form of the text
    // box.
    EXPECT_EQ(document.ReplaceMarker(QStringLiteral("<ДОО>"), QStringLiteral("Сад № 5")), 5);

    // Text box contents come after the text of the paragraph that holds them, so "после" stands
    // before both boxes. The unrelated marker <Другое> is unchanged.
    EXPECT_EQ(document.Text(), QStringLiteral("Учреждение: Сад № 5.\n"
                                              "Сад № 5 и Сад № 5, <Другое>\n"
                                              "после\n"
                                              "Рисунок: Сад № 5\n"
                                              "Надпись: Сад № 5"));
    // Saved and read back: the value sits in the bold run.
    const QString saved = scratchPath(QStringLiteral("out.docx"));
    QString error;
    ASSERT_TRUE(document.SaveAs(saved, &error)) << error.toStdString();
    archives::ZipEntries entries;
    ASSERT_EQ(archives::ReadZipEntries(saved, 1 << 20, entries, error),
              archives::ZipReadStatus::Ok);
    // The full stop is not in this run: it followed the marker in the third, italic run and stays
    // there.
    EXPECT_TRUE(entries[QStringLiteral("word/document.xml")].contains(
        QStringLiteral("<w:b/></w:rPr><w:t xml:space=\"preserve\">Учреждение: Сад № 5</w:t>")
            .toUtf8()));
    // Saving has to change the main part's content type from template to document, because the
    // package would otherwise still declare itself a template under a .docx name.
    EXPECT_TRUE(entries[QStringLiteral("[Content_Types].xml")].contains(kDocumentType));
    EXPECT_FALSE(entries[QStringLiteral("[Content_Types].xml")].contains(kTemplateType));
    // A part that the replacement does not touch is carried over unchanged.
    EXPECT_EQ(entries[QStringLiteral("word/styles.xml")], kStyles);
    EXPECT_EQ(open(saved).Text(), document.Text());
}

TEST_F(WordDocumentTest, ALineBreakInTheValueStartsAParagraphOfTheSameLook) {
    const QByteArray body =
        "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t>[&lt;ДОО&gt;]</w:t></w:r><w:r><w:t> &lt;ДатаТек&gt;</w:t></w:r></w:p>";
    worddoc::Document document = open(write(body));

    // "\r\n" counts as one break and a lone "\r" as another, so this value makes three paragraphs.
    // The "[" before the marker stays in the first, and the "]" after it moves to the last.
    document.ReplaceMarker(QStringLiteral("<ДОО>"), QStringLiteral("МБДОУ\r\nДетский сад\r№ 5"));
    // This marker stands in a run after the split, so it now belongs to the third paragraph and
    // must still be found there.
    document.ReplaceMarker(QStringLiteral("<ДатаТек>"), QStringLiteral("01.09.2026"));

    EXPECT_EQ(document.Text(), QStringLiteral("[МБДОУ\nДетский сад\n№ 5] 01.09.2026"));
    const QString saved = scratchPath(QStringLiteral("out.docx"));
    QString error;
    ASSERT_TRUE(document.SaveAs(saved, &error));
    archives::ZipEntries entries;
    archives::ReadZipEntries(saved, 1 << 20, entries, error);
    const QString xml = QString::fromUtf8(entries[QStringLiteral("word/document.xml")]);
    // Each of the three paragraphs needs its own copy of the centring.
    EXPECT_EQ(xml.count(QStringLiteral("<w:jc w:val=\"center\"/>")), 3);
    // The bold mark is also repeated once per paragraph, while the run with the date stays plain,
    // which keeps the count at three.
    EXPECT_EQ(xml.count(QStringLiteral("<w:b/>")), 3);
}

// Characters XML cannot hold leave the value, which keeps everything else, a NUL's tail too: the
// saved document's XML reads again.
TEST_F(WordDocumentTest, CharactersXmlCannotHoldAreLeftOutAndTheDocumentOpens) {
    worddoc::Document document =
        open(write("<w:p><w:r><w:t>Группа: &lt;ДОО&gt;.</w:t></w:r></w:p>"));
    // U+D800 is half of a surrogate pair and is dropped when alone, while the emoji, a complete
    // pair in UTF-16, must survive. The tab is a control character that XML allows, so it stays.
    // The letters on either side of the NUL join up as "Садик".
    const QString hostile = QStringLiteral("Сад") + QChar(u'\0') + QStringLiteral("ик") +
                            QChar(u'\x01') + QChar(u'\x1F') + QChar(u'\xFFFE') + QChar(u'\xFFFF') +
                            QChar(u'\xD800') + QStringLiteral("\t№ 5 ") +
                            QStringLiteral("\U0001F600");
    EXPECT_EQ(document.ReplaceMarker(QStringLiteral("<ДОО>"), hostile), 1);
    const QString kept = QStringLiteral("Группа: Садик\t№ 5 \U0001F600.");
    // The characters are already gone from the document in memory, not just from the saved file.
    EXPECT_EQ(document.Text(), kept);
    const QString saved = scratchPath(QStringLiteral("out.docx"));
    QString error;
    ASSERT_TRUE(document.SaveAs(saved, &error)) << error.toStdString();
    EXPECT_EQ(open(saved).Text(), kept);
}

TEST_F(WordDocumentTest, WhatIsNoDocumentDoesNotOpen) {
    const QString text = scratchPath(QStringLiteral("plain.dotx"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    file.close();
    // A readable archive without a main document part, so the refusal here has a different cause
    // than for the plain text file.
    const QString noMain = scratchPath(QStringLiteral("nomain.dotx"));
    QString error;
    archives::WriteZipEntries(noMain, {{QStringLiteral("a.txt"), "x"}}, error);
    for (const QString& path : {text, noMain, scratchPath(QStringLiteral("missing.dotx"))}) {
        // Cleared for each path, so that a message left by the previous one cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(worddoc::Document::Open(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// The saved document opens in the office suite when one is installed.
TEST_F(WordDocumentTest, OfficeSuiteReadsTheSavedDocument) {
    // Searches the executable path and gives an empty string when nothing is found; the test is
    // then reported as skipped, not passed.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        GTEST_SKIP() << "no office suite installed";
    }
    worddoc::Document document = open(write("<w:p><w:r><w:t>Сад: &lt;ДОО&gt;</w:t></w:r></w:p>"));
    document.ReplaceMarker(QStringLiteral("<ДОО>"), QStringLiteral("Ромашка"));
    QString error;
    ASSERT_TRUE(document.SaveAs(scratchPath(QStringLiteral("doc.docx")), &error));
    QProcess convert;
    convert.start(office,
                  {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   // The text in UTF-8 whatever the locale the office program runs under.
                   QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                   scratchPath(QStringLiteral("txt")), scratchPath(QStringLiteral("doc.docx"))});
    // Allows two minutes, as an office suite can start slowly and the default wait is 30 seconds.
    ASSERT_TRUE(convert.waitForFinished(120000));
    // The converter names its output after the input, so doc.docx becomes doc.txt in the output
    // folder.
    QFile converted(scratchPath(QStringLiteral("txt/doc.txt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(converted.readAll()).contains(QStringLiteral("Сад: Ромашка")));
}

}  // namespace
