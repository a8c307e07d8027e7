#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "db/new_database.h"
#include "db/new_database_without_windows.h"
#include "packages/shipped_fill.h"
#include "platform/settings/settings.h"
#include "tests/db/database_fixture.h"
#include "tests/platform/archive/archive_builder.h"
#include "tests/support/failing_disk.h"

namespace {

// Answers the questionnaire as a user would and records what the progress window showed.
class RecordingFrontEnd : public NewDatabaseFrontEnd {
public:
    NewDatabaseAnswers AskQuestionnaire() override {
        asked = true;
        // The questionnaire window examines the main collection as it opens.
        ShippedCollectionHasPlans();
        // Stands for a menu type that the reference packages bring.
        AppDatabase().Execute("INSERT INTO type_menu (tname, allDays) VALUES (\"Общее\", False)");
        return {.normsEdition = 4, .mealScheme = 7, .fillPlanMenu = true};
    }
    void ShowProgress() override { shown = true; }
    void SetProgressLabel(const QString& text) override { labels << text; }
    void SetProgressValue(int step) override { steps.push_back(step); }
    void CloseProgress() override { closed = true; }
    // The main window loads when the fill first writes to its status bar (LoadingStatusBar).
    bool MainWindowHasLoaded() const override { return MainWindowLoaded != 0; }

    bool asked = false;
    bool shown = false;
    bool closed = false;
    QStringList labels;
    std::vector<int> steps;
};

// The sample documents sit above this folder: a fill without them.
NewDatabaseFill ShippedFill() {
    return {FillReferencesFromShippedPackages, {}, ShippedCollectionHasPlans};
}

// The files in the folder of `path`, without the rollback journals an open database keeps.
QStringList FilesBeside(const QString& path) {
    QStringList files =
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeIf([](const QString& name) { return name.endsWith(".mdb-journal"); });
    return files;
}

// The main window loads when its status bar is first written to.
class LoadingStatusBar : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override {
        MainWindowLoaded = -1;
        status << text;
    }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}

    QStringList status;
};

}  // namespace

class NewDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        SetMainWindowPort(&statusBar_);
    }
    LoadingStatusBar statusBar_;
};

TEST_F(NewDatabaseTest, NewFileIsFilledAndOpenedAsTheWorkingDatabase) {
    settings::WriteSetting("Settings", "vr", "2");
    const QString path = scratchPath("новая.mdb");
    RecordingFrontEnd frontEnd;
    ASSERT_TRUE(CreateNewDatabase(path, frontEnd, ShippedFill()));

    EXPECT_EQ(messages(), (QStringList{"Не найдена папка Примеры."}));
    EXPECT_EQ(statusBar_.status, QStringList{"Не заполнены справочники технологических карт."});
    EXPECT_TRUE(frontEnd.asked);
    EXPECT_TRUE(frontEnd.shown);
    EXPECT_TRUE(frontEnd.closed);
    // Without a recipe collection the bar ends after the rows, the energy check and the repair.
    EXPECT_EQ(frontEnd.steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(frontEnd.labels, QStringList(4, kFillingLabel));

    ASSERT_TRUE(HasAppDatabase());
    jet::Database& database = AppDatabase();
    EXPECT_EQ(database.path(), path);
    EXPECT_EQ(Count(database, "select * from inf"), 1);
    auto inf = [&](const char* field) { return Lookup(database, "select * from inf", field); };
    EXPECT_EQ(inf("NewSanpin").toInt(), 4);
    EXPECT_TRUE(inf("sanPin").toBool());
    EXPECT_EQ(inf("5week").toInt(), 0);
    EXPECT_EQ(inf("appMajor").toInt(), 11);
    EXPECT_EQ(inf("appMinor").toInt(), 0);
    EXPECT_EQ(inf("appRevision").toInt(), 1);
    EXPECT_TRUE(inf("VestSkl").toBool());
    EXPECT_FALSE(inf("AvtSpis").toBool());
    EXPECT_EQ(inf("TaimOut").toInt(), 150);
    EXPECT_EQ(inf("vidsbornik").toInt(), -1);
    EXPECT_EQ(inf("nazvSbornik").toString(), "178 блюд, мет. указания, Москва, 2007 г.");
    EXPECT_TRUE(inf("famMat").isNull());
    EXPECT_FALSE(inf("Naim").toString().isEmpty());

    jet::Recordset users = database.OpenRecordset("select * from users order by idu");
    ASSERT_FALSE(users.EOF_());
    EXPECT_EQ(users.value("NAIM").toString(), "Оператор");
    EXPECT_EQ(users.value("ROLE").toInt(), 1);
    EXPECT_TRUE(users.value("PSSW").isNull());
    users.MoveNext();
    EXPECT_EQ(users.value("NAIM").toString(), "Пользователь");
    EXPECT_EQ(users.value("ROLE").toInt(), 2);
    users.MoveNext();
    EXPECT_TRUE(users.EOF_());
    EXPECT_TRUE(Lookup(database, "select * from type_menu", "allDays").toBool());
    EXPECT_FALSE(settings::ReadSetting("User", "DB").isValid());
    // Built under another name and moved into place: nothing else is left in the folder.
    EXPECT_EQ(FilesBeside(path), QStringList{QFileInfo(path).fileName()});
}

TEST_F(NewDatabaseTest, FileInTheWayEndsTheMakingWithoutAWorkingDatabase) {
    const QString path = MakeDatabase();
    RecordingFrontEnd frontEnd;
    EXPECT_FALSE(CreateNewDatabase(path, frontEnd, ShippedFill()));
    EXPECT_EQ(messages(), QStringList{"Файл " + path + " уже существует. Выберите другое имя."});
    EXPECT_EQ(presenter().messages()[0].icon, ui::Icon::Warning);
    EXPECT_FALSE(frontEnd.asked);
    EXPECT_FALSE(HasAppDatabase());
}

TEST_F(NewDatabaseTest, ScriptsMakeADatabaseWithoutWindows) {
    QDir(programFolder()).mkpath("Примеры");
    const QString path = scratchPath("script.mdb");
    QString printed;
    QTextStream out(&printed);
    EXPECT_EQ(RunNewDatabaseWithoutWindows(path, out, ShippedFill()), 0);
    // The empty examples folder is one fault, told once through the questions and the fill.
    EXPECT_EQ(printed,
              "В папке \"Примеры\" нет ни одного подходящего файла!\n"
              "База данных будет создана с параметрами: \n"
              "Правовой акт: СанПиН 2.3/2.4.3590-20\n"
              "Рабочая неделя: 5-дневная\n"
              "Время пребывания: до 5 часов\n"
              "План-меню будет пуст.\n");
    EXPECT_FALSE(HasAppDatabase());
    std::unique_ptr<jet::Database> database = Open(path);
    EXPECT_EQ(Lookup(*database, "select * from inf", "appMajor").toInt(), 13);
    EXPECT_EQ(Lookup(*database, "select * from inf", "NewSanpin").toInt(), 3);
    database.reset();

    printed.clear();
    EXPECT_EQ(RunNewDatabaseWithoutWindows(path, out, ShippedFill()), 1);
    EXPECT_EQ(printed, "Файл " + path + " уже существует. Выберите другое имя.\n");
}

// An examples archive past the unpacking limits (a bomb, more files than any package has) is
// told once, by its name and what it does, through the whole making; it is not then reported
// missing.
TEST_F(NewDatabaseTest, AnArchivePastTheLimitsIsToldOnceByItsName) {
    QDir(programFolder()).mkpath("Примеры");
    const QString archive = programFolder() + "/Примеры/Сборник блюд.zip";
    const struct {
        const char* name;
        std::function<void()> write;
        const char* what;
    } cases[] = {
        {"bomb", [&] { ZipBuilder(archive).File("Сборник.xml", QByteArray(70 << 20, '\0')); },
         "распаковывается больше чем в 64 МБ"},
        {"entries",
         [&] {
             ZipBuilder builder(archive, "UTF-8", true);
             for (int i = 0; i <= 10000; ++i) {
                 builder.File(QStringLiteral("%1.xml").arg(i), QByteArray());
             }
         },
         "содержит больше 10000 файлов"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        QString printed;
        QTextStream out(&printed);
        RunNewDatabaseWithoutWindows(scratchPath(QString::fromLatin1(c.name) + ".mdb"), out,
                                     ShippedFill());
        const QString told = QStringLiteral(
                                 "Архив %1 не принят: он %2. Справочные пакеты из него "
                                 "не прочитаны. Замените его исправной копией из "
                                 "установочного пакета программы.")
                                 .arg(archive, QString::fromUtf8(c.what));
        EXPECT_EQ(printed.count(told), 1) << printed.toStdString();
        EXPECT_FALSE(printed.contains("Файл не был найден")) << printed.toStdString();
        EXPECT_EQ(printed.count("не принят"), 1) << printed.toStdString();
    }
}

// A main collection the package reader refuses (nested past its limit) is read by the
// questions and by the fill: its refusal is told once.
TEST_F(NewDatabaseTest, ARefusedCollectionIsToldOnce) {
    QDir(programFolder()).mkpath("Примеры");
    QByteArray nested = "<entities><recipes>";
    for (int i = 0; i < 70; ++i) {
        nested += "<r>";
    }
    for (int i = 0; i < 70; ++i) {
        nested += "</r>";
    }
    ZipBuilder(programFolder() + "/Примеры/Сборник блюд.zip")
        .File("Сборник.xml", nested + "</recipes></entities>");
    QString printed;
    QTextStream out(&printed);
    RunNewDatabaseWithoutWindows(scratchPath("nested.mdb"), out, ShippedFill());
    EXPECT_EQ(printed.count("глубже 64"), 1) << printed.toStdString();
}

namespace {

// Fails the making at one stage: in the questionnaire, as the progress bar reaches a step, or
// by a statement of the fill that cannot run.
class FailingFrontEnd : public RecordingFrontEnd {
public:
    enum class Failure { Questionnaire, Step, BrokenTable, FinalNameTaken };
    FailingFrontEnd(Failure failure, int step, QString finalPath)
        : failure_(failure), step_(step), finalPath_(std::move(finalPath)) {}

    NewDatabaseAnswers AskQuestionnaire() override {
        const NewDatabaseAnswers answers = RecordingFrontEnd::AskQuestionnaire();
        switch (failure_) {
            case Failure::Questionnaire:
                throw std::runtime_error("questionnaire");
            case Failure::BrokenTable:
                AppDatabase().Execute("DROP TABLE USERS");
                break;
            case Failure::FinalNameTaken: {
                QFile other(finalPath_);
                other.open(QIODevice::WriteOnly);
                other.write("another program's file");
                break;
            }
            case Failure::Step:
                break;
        }
        return answers;
    }
    void SetProgressValue(int step) override {
        RecordingFrontEnd::SetProgressValue(step);
        if (failure_ == Failure::Step && step == step_) {
            throw std::runtime_error("interrupted");
        }
    }

private:
    Failure failure_;
    int step_;
    QString finalPath_;
};

}  // namespace

TEST_F(NewDatabaseTest, FailureAtAnyStageLeavesNoFileAndThePreviousDatabaseOpen) {
    using Failure = FailingFrontEnd::Failure;
    const QString previous = MakeDatabase("прежняя.mdb");
    struct Case {
        const char* name;
        Failure failure;
        int step;
    };
    const Case cases[] = {
        {"questionnaire", Failure::Questionnaire, 0},
        {"progress shown", Failure::Step, 1},
        {"rows seeded", Failure::Step, 2},
        {"packages imported", Failure::Step, 3},
        {"repaired", Failure::Step, 4},
        {"seed statement fails", Failure::BrokenTable, 0},
        {"final name taken meanwhile", Failure::FinalNameTaken, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAppDatabase(Open(previous));
        const QString path = scratchPath("новая.mdb");
        FailingFrontEnd frontEnd(c.failure, c.step, path);

        EXPECT_FALSE(CreateNewDatabase(path, frontEnd, ShippedFill()));

        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(
            messages().back().startsWith("Произошла ошибка при создании файла базы данных. "));
        EXPECT_FALSE(messages().back().contains("Ошибка: 0 .")) << messages().back().toStdString();
        ASSERT_TRUE(HasAppDatabase());
        EXPECT_EQ(AppDatabase().path(), previous);
        EXPECT_EQ(Count(AppDatabase(), "select * from inf"), 1);
        if (c.failure == Failure::FinalNameTaken) {
            EXPECT_EQ(messages().back(), "Произошла ошибка при создании файла базы данных. Файл " +
                                             path + " уже существует.");
            // The other file is not replaced.
            QFile other(path);
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            EXPECT_EQ(other.readAll(), "another program's file");
            other.remove();
        } else {
            EXPECT_FALSE(QFile::exists(path));
        }
        // Nothing half-made is left under any name.
        EXPECT_EQ(FilesBeside(path), QStringList{QFileInfo(previous).fileName()});
        CloseAppDatabase();
    }
}

// The fill's steps come from the caller, after the questionnaire; a step that fails (having
// told why) leaves no file and the previous database open.
TEST_F(NewDatabaseTest, FillStepsComeFromTheCallerAndTheirFailureUndoesTheMaking) {
    const QString previous = MakeDatabase("прежняя.mdb");
    for (const bool referencesFail : {true, false}) {
        SCOPED_TRACE(referencesFail ? "references" : "sample documents");
        SetAppDatabase(Open(previous));
        const QString path = scratchPath("новая.mdb");
        RecordingFrontEnd frontEnd;
        std::vector<int> editionsSeen;
        const NewDatabaseFill fill{
            [&](const NewDatabaseAnswers& answers, const std::function<void()>& progress) {
                editionsSeen.push_back(answers.normsEdition);
                progress();
                return !referencesFail;
            },
            [&](jet::Database&) { return false; },
            [] { return false; },
        };

        EXPECT_FALSE(CreateNewDatabase(path, frontEnd, fill));

        EXPECT_EQ(editionsSeen, std::vector<int>{4});
        // The step's progress reaches the progress window, counted on from the fill's own two.
        EXPECT_EQ(std::ranges::count(frontEnd.steps, 3), 1);
        ASSERT_TRUE(HasAppDatabase());
        EXPECT_EQ(AppDatabase().path(), previous);
        EXPECT_FALSE(QFile::exists(path));
        CloseAppDatabase();
    }
}

// The version check of a new file finds no INF yet: that is no error, and nothing is logged as
// passed over, on either road a new file takes.
TEST_F(NewDatabaseTest, ANewDatabaseLogsNoPassedOverError) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                warnings << text;
            }
        });
    QString printed;
    QTextStream out(&printed);
    const int status = RunNewDatabaseWithoutWindows(scratchPath("script.mdb"), out, ShippedFill());
    const bool created = OpenAndUpgradeDatabase(scratchPath("created.mdb"), OpenMode::Create);
    qInstallMessageHandler(previous);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(created);
    EXPECT_TRUE(warnings.filter(QStringLiteral("Пропущена ошибка")).isEmpty())
        << warnings.join('\n').toStdString();
}

namespace {

// Notes how many writes the disk had seen when the questionnaire came, right after the build.
class CountingFrontEnd : public RecordingFrontEnd {
public:
    explicit CountingFrontEnd(const FailingDisk& disk) : disk_(disk) {}
    NewDatabaseAnswers AskQuestionnaire() override {
        const NewDatabaseAnswers answers = RecordingFrontEnd::AskQuestionnaire();
        writesAtQuestionnaire = disk_.writes();
        return answers;
    }
    int writesAtQuestionnaire = -1;

private:
    const FailingDisk& disk_;
};

}  // namespace

// A disk that fails while the new file is built, or right after, fails the making: no file,
// whole or missing its indexes, takes the name, and nothing half-made is left beside it.
TEST_F(NewDatabaseTest, FailingWritesDuringTheBuildFailTheMakingAndLeaveNoFile) {
    const QString previous = MakeDatabase("прежняя.mdb");
    FailingDisk disk;
    int buildWrites = 0;
    {
        SetAppDatabase(Open(previous));
        const QString trial = scratchPath("проба.mdb");
        CountingFrontEnd frontEnd(disk);
        const int start = disk.writes();
        ASSERT_TRUE(CreateNewDatabase(trial, frontEnd, ShippedFill()));
        buildWrites = frontEnd.writesAtQuestionnaire - start;
        CloseAppDatabase();
        QFile::remove(trial);
    }
    ASSERT_GE(buildWrites, 2);

    using Failure = FailingDisk::Failure;
    struct Case {
        int first;  // counted from the start of the making
        int last;
        Failure failure;
    };
    // One failing write at ten points through the build, its first and last included, as a
    // failing and as a full disk; a disk that fails or fills from the build's last write on;
    // every write of the build; the first write after it.
    std::vector<Case> cases;
    for (int point = 0; point <= 9; ++point) {
        const int write = 1 + point * (buildWrites - 1) / 9;
        for (const Failure failure : {Failure::WriteError, Failure::DiskFull}) {
            cases.push_back({write, write, failure});
        }
    }
    for (const Failure failure : {Failure::WriteError, Failure::DiskFull}) {
        cases.push_back({buildWrites, INT_MAX, failure});
        cases.push_back({buildWrites + 1, buildWrites + 1, failure});
    }
    cases.push_back({1, buildWrites, Failure::WriteError});
    for (const Case& c : cases) {
        const bool full = c.failure == Failure::DiskFull;
        SCOPED_TRACE(QStringLiteral("writes %1 to %2 of %3 fail%4")
                         .arg(c.first)
                         .arg(c.last)
                         .arg(buildWrites)
                         .arg(full ? " as a full disk's" : "")
                         .toStdString());
        const qsizetype told = messages().size();
        SetAppDatabase(Open(previous));
        const QString path = scratchPath("новая.mdb");
        RecordingFrontEnd frontEnd;
        const int start = disk.writes();
        disk.FailWrites(start + c.first, c.last == INT_MAX ? INT_MAX : start + c.last, c.failure);

        EXPECT_FALSE(CreateNewDatabase(path, frontEnd, ShippedFill()));
        disk.FailWrites(INT_MAX);

        // Told once, by the disk's own sentence and what to do; the questionnaire, where it came,
        // told its own notice.
        QStringList fault = messages().mid(told);
        fault.removeAll("Не найдена папка Примеры.");
        ASSERT_EQ(fault.size(), 1) << fault.join('\n').toStdString();
        const QString& shown = fault.front();
        EXPECT_TRUE(shown.endsWith(full ? "На диске нет места для записи. Освободите место на "
                                          "диске и повторите действие."
                                        : "Ошибка чтения или записи на диске. Проверьте диск и "
                                          "повторите действие."))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains("непредвиденн") || shown.contains("Ошибка:"))
            << shown.toStdString();
        ASSERT_TRUE(HasAppDatabase());
        EXPECT_EQ(AppDatabase().path(), previous);
        EXPECT_EQ(Count(AppDatabase(), "select * from inf"), 1);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(FilesBeside(path), QStringList{QFileInfo(previous).fileName()});
        CloseAppDatabase();
    }
}
