#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <map>

#include <sys/resource.h>

#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_archive.h"
#include "tests/support/test_environment.h"

namespace {

long BombPeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void PutZip16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}
void PutZip32(QByteArray& out, quint32 value) {
    PutZip16(out, value & 0xFFFF);
    PutZip16(out, value >> 16);
}

// A ZIP archive written field by field, so that an entry can be as large as a bomb is.
class ZipBuilder {
public:
    void Add(const QString& name, const QByteArray& data) {
        Entry(
            name, 0, data, quint32(data.size()),
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));
    }
    // `copies` megabytes of zeros, deflated: each megabyte is one flushed block sequence that
    // stands alone, so the copies follow each other and an empty last block ends the stream.
    void AddZeros(const QString& name, int copies) {
        const QByteArray zeros(1 << 20, '\0');
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        QByteArray chunk(64 << 10, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = uInt(chunk.size());
        deflate(&stream, Z_FULL_FLUSH);
        chunk.truncate(chunk.size() - qsizetype(stream.avail_out));
        deflateEnd(&stream);
        QByteArray data = chunk.repeated(copies);
        data.append(char(0x03)).append(char(0x00));
        const uLong one =
            crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
        uLong crc = 0;
        for (int i = 0; i < copies; ++i) {
            crc = crc32_combine(crc, one, zeros.size());
        }
        Entry(name, 8, data, quint32(quint64(copies) << 20), quint32(crc));
    }
    void Save(const QString& path) const {
        QByteArray out = body_;
        const quint32 start = quint32(out.size());
        out += directory_;
        out.append("PK\x05\x06", 4);
        PutZip16(out, 0);
        PutZip16(out, 0);
        PutZip16(out, count_);
        PutZip16(out, count_);
        PutZip32(out, quint32(directory_.size()));
        PutZip32(out, start);
        PutZip16(out, 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(out);
    }

private:
    void Entry(const QString& name, int method, const QByteArray& data, quint32 size, quint32 crc) {
        const QByteArray utf8 = name.toUtf8();
        const quint32 offset = quint32(body_.size());
        const auto common = [&](QByteArray& out) {
            PutZip16(out, 20);
            PutZip16(out, 0x0800);  // names in UTF-8
            PutZip16(out, quint32(method));
            PutZip16(out, 0);
            PutZip16(out, 0x21);
            PutZip32(out, crc);
            PutZip32(out, quint32(data.size()));
            PutZip32(out, size);
            PutZip16(out, quint32(utf8.size()));
            PutZip16(out, 0);
        };
        body_.append("PK\x03\x04", 4);
        common(body_);
        body_ += utf8 + data;
        directory_.append("PK\x01\x02", 4);
        PutZip16(directory_, 20);
        common(directory_);
        PutZip16(directory_, 0);
        PutZip16(directory_, 0);
        PutZip16(directory_, 0);
        PutZip32(directory_, 0);
        PutZip32(directory_, offset);
        directory_ += utf8;
        ++count_;
    }
    QByteArray body_;
    QByteArray directory_;
    quint32 count_ = 0;
};

class HostileSheetFilesTest : public ProgramFolderTest {};

// A workbook whose sheet unpacks to 1 GiB is refused from the size its archive declares, before
// any of it is unpacked.
TEST_F(HostileSheetFilesTest, ASpreadsheetBombIsRefusedBeforeItIsUnpacked) {
    ZipBuilder bomb;
    bomb.Add(QStringLiteral("[Content_Types].xml"),
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    bomb.Add(QStringLiteral("xl/workbook.xml"),
             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)");
    bomb.AddZeros(QStringLiteral("xl/worksheets/sheet1.xml"), 1024);
    const QString path = scratchPath(QStringLiteral("бомба.xlsx"));
    bomb.Save(path);
    ASSERT_LT(QFileInfo(path).size(), 8 << 20);

    const long before = BombPeakKilobytes();
    sheet::Workbook book;
    EXPECT_FALSE(book.open(path));
    EXPECT_LT(BombPeakKilobytes() - before, 32 * 1024) << "nothing was unpacked";
    EXPECT_TRUE(book.lastError().contains(path)) << book.lastError().toStdString();
    EXPECT_TRUE(book.lastError().contains(QStringLiteral("слишком велика")));
}

// A file of neither kind is named by the kind of book its name promised.
TEST_F(HostileSheetFilesTest, AFileThatIsNoArchiveIsNamedByTheKindExpected) {
    for (const char* name : {"текст.xlsx", "текст.xls"}) {
        SCOPED_TRACE(name);
        const QString path = scratchPath(QString::fromUtf8(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Продукт;Количество\n");
        file.close();
        sheet::Workbook book;
        EXPECT_FALSE(book.open(path));
        const bool legacy = path.endsWith(QStringLiteral(".xls"));
        EXPECT_TRUE(
            book.lastError().startsWith(legacy ? QStringLiteral("Файл не является книгой xls")
                                               : QStringLiteral("Файл не является книгой xlsx")))
            << book.lastError().toStdString();
        EXPECT_TRUE(book.lastError().contains(path));
    }
}

// What a cell or a sheet name cannot hold in the file is cut or replaced, and the file reads
// again: the longest text a cell takes, a NUL's tail kept, control characters left out.
TEST_F(HostileSheetFilesTest, CellsAndSheetNamesAreWrittenAsTheFileCanHoldThem) {
    sheet::Workbook written;
    sheet::Worksheet ws = written.ActiveSheet();
    ws.setName(QStringLiteral("Лист\x01\tитог"));
    const QString huge = QString(40000, QChar(u'Щ'));
    ws.Cells(1, 1).setValue(huge);
    ws.Cells(2, 1).setValue(QStringLiteral("до") + QChar(u'\0') + QStringLiteral("после") +
                            QChar(u'\x02') + QChar(u'\xFFFF') + QStringLiteral("!"));
    ws.Cells(3, 1).setValue(QString(32766, QChar(u'a')) + QStringLiteral("\U0001F600"));
    const QString path = scratchPath(QStringLiteral("края.xlsx"));
    ASSERT_TRUE(written.SaveAs(path)) << written.lastError().toStdString();
    // The cuts are kept for the user to be told.
    const QStringList cut = written.cutCells();
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut[0].endsWith(QStringLiteral("!A1")) && cut[1].endsWith(QStringLiteral("!A3")));

    sheet::Workbook read;
    ASSERT_TRUE(read.open(path)) << read.lastError().toStdString();
    const sheet::Worksheet back = read.ActiveSheet();
    EXPECT_EQ(back.name(), QStringLiteral("Лист__итог"));
    EXPECT_EQ(back.Cells(1, 1).value().text(), huge.left(32767));
    EXPECT_EQ(back.Cells(2, 1).value().text(), QStringLiteral("допосле!"));
    EXPECT_EQ(back.Cells(3, 1).value().text(), QString(32766, QChar(u'a')))
        << "a pair of surrogates is not cut in half";
}

}  // namespace
