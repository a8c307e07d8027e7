#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

// Side files as a crash, or a folder restored without its database, leaves them beside a
// database file, written from outside the program.

// The first page of table `table` in the file at `path`; 0 when there is none.
inline int RootPage(const QString& path, const char* table) {
    sqlite3* file = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(file, "select rootpage from sqlite_master where name = ?1 collate nocase",
                       -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
    const int root = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(file);
    return root;
}

inline int PageSize(const QString& path) {
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(18) : QByteArray();
    if (header.size() < 18) {
        return 0;
    }
    const int size = qFromBigEndian<quint16>(header.constData() + 16);
    return size == 1 ? 65536 : size;
}

// Writes `content` over page `page` from outside the program.
inline void OverwritePage(const QString& path, int page, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(page - 1) * content.size()));
    ASSERT_EQ(file.write(content), content.size());
}

// A rollback journal as a crash in the middle of a commit leaves it beside the file: the next
// open puts `content` back as page `page`.
inline void WriteHotJournal(const QString& path, int page, const QByteArray& content) {
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    constexpr int kSector = 512;
    const int pageSize = static_cast<int>(content.size());
    QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    journal += bigEndian(1);  // records
    journal += bigEndian(0);  // the checksum's seed
    journal += bigEndian(static_cast<quint32>(QFileInfo(path).size() / pageSize));
    journal += bigEndian(kSector);
    journal += bigEndian(static_cast<quint32>(pageSize));
    journal.append(kSector - journal.size(), '\0');
    quint32 checksum = 0;
    for (int at = pageSize - 200; at > 0; at -= 200) {
        checksum += static_cast<unsigned char>(content.at(at));
    }
    journal += bigEndian(static_cast<quint32>(page)) + content + bigEndian(checksum);
    QFile file(path + QStringLiteral("-journal"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(journal), journal.size());
}
