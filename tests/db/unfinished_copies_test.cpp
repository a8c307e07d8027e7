#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include "db/unfinished_copies.h"
#include "tests/support/test_environment.h"

namespace {

class SuperJournalTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QDir().mkpath(scratchPath("work"));
        database_ = scratchPath("work/nutk.mdb");
        Write(database_, "база", true);
    }

    // A file at `path` holding `bytes`, last changed an hour ago when `old`.
    static void Write(const QString& path, const QByteArray& bytes, bool old) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        if (old) {
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime);
        }
    }

    // A rollback journal whose end names `super` as its super-journal, as the engine writes it.
    static QByteArray JournalNaming(const QString& super) {
        const QByteArray name = QFile::encodeName(super);
        QByteArray journal(512, '\0');
        journal += QByteArray(4, '\0') + name;
        char number[4];
        qToBigEndian<quint32>(quint32(name.size()), number);
        journal += QByteArray(number, 4);
        journal += QByteArray(4, '\x01');
        journal += QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        return journal;
    }

    QString database_;
};

// A move to a new database killed in its commit leaves a super-journal beside the working
// database. The start removes it once no journal needs it (the copy and its journal went with
// the other leftovers); one a journal still names, one of no copy of the program, a new one or
// one of another name stays.
TEST_F(SuperJournalTest, OnlyTheSuperJournalsOfUnfinishedCopiesNoJournalNeedsGo) {
    const QString copyJournal = scratchPath("work/.nutk1.mdb.0a1b2c3d.partial-journal");
    const QString mainJournal = database_ + "-journal";
    const QByteArray ofCopy =
        QFile::encodeName(mainJournal) + '\0' + QFile::encodeName(copyJournal) + '\0';
    const QByteArray ofOthers = QFile::encodeName(mainJournal) + '\0' +
                                QFile::encodeName(scratchPath("work/other.mdb-journal")) + '\0';
    struct Case {
        const char* what;
        QString name;
        QByteArray content;
        bool old;
        bool copyJournalNamesIt;
        bool mainJournalNamesIt;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"left by a copy, no journal names it", "nutk.mdb-mjA1B2C39D4", ofCopy, true, false, false,
         true},
        {"the copy's journal still names it", "nutk.mdb-mj0F0E0D9C3", ofCopy, true, true, false,
         false},
        {"the working file's journal names it", "nutk.mdb-mj1234569AB", ofCopy, true, false, true,
         false},
        {"of no copy of the program", "nutk.mdb-mjABCDEF901", ofOthers, true, false, false, false},
        {"made during this run", "nutk.mdb-mj0000009FF", ofCopy, false, false, false, false},
        {"another name", "nutk.mdb-mjsomething", ofCopy, true, false, false, false},
    };
    // The start of this run: a minute ago, after the kill an hour ago.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString super = scratchPath("work/" + c.name);
        Write(super, c.content, c.old);
        QFile::remove(copyJournal);
        if (c.copyJournalNamesIt) {
            Write(copyJournal, JournalNaming(super), true);
        }
        // The working file's journal stays beside it while it is open, naming no transaction
        // of the past unless one is to be rolled back.
        Write(mainJournal,
              c.mainJournalNamesIt ? JournalNaming(super) : JournalNaming(super + "-other"), true);
        RemoveSuperJournalsOfUnfinishedCopies(database_, started);
        EXPECT_EQ(QFile::exists(super), !c.removed);
        QFile::remove(super);
    }
    EXPECT_TRUE(QFile::exists(database_));
    EXPECT_TRUE(QFile::exists(mainJournal));
}

}  // namespace
