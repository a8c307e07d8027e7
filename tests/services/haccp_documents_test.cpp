/*
 * Tests the filling of Word templates with the institution's data, from the small text helpers up
 * to whole runs against a database. The fixture creates an empty INF table, the documents folder
 * and, on request, copies of the templates, so a test that wants a finished document has to add
 * its own INF row first. Opened files land in a list through the open watcher and messages in a
 * recording presenter. A test calls the service or clicks the window's button, then reads those
 * two records and, where needed, the saved document or the action log.
 */
#include "services/haccp_documents.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "common/action_log.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "platform/archive/zip_entries.h"
#include "platform/settings/program_folder.h"
#include "platform/shell/open_document.h"
#include "platform/worddoc/word_document.h"
#include "services/frm_hassp.h"
#include "tests/common/working_database_fixture.h"

namespace {

// Passed in instead of the current date, so that a document's text can be compared with the fixed
// "01.09.2026".
const QDate kToday(2026, 9, 1);

class HaccpDocumentsTest : public WorkingDatabaseTest {
protected:
    // The base set-up runs first because Run needs its database. INF stays empty here: the test
    // for a missing institution row depends on that.
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        Run(
            {QStringLiteral("CREATE TABLE INF (IDLU COUNTER, naim TEXT(255), imdir TEXT(50), "
                            "otchdir TEXT(50), famdir TEXT(50))")});
        // The watcher captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        shell::SetOpenWatcher([this](const QString& target) {
            opened_.append(target);
            return true;
        });
        QDir().mkpath(settings::ProgramPath(QStringLiteral("Документы")));
    }
    void TearDown() override {
        shell::SetOpenWatcher(nullptr);
        WorkingDatabaseTest::TearDown();
    }

    // The shipped templates, as the program installs them.
    void installTemplates(const QStringList& skip = {}) {
        const QString shipped =
            QStringLiteral(NUTRICON_BINARY_DIR "/resources/Шаблоны/Шаблоны ХАССП");
        const QString target = settings::ProgramPath(QStringLiteral("Шаблоны/Шаблоны ХАССП"));
        // QFile::copy creates no folders, so the target has to exist before the first copy.
        QDir().mkpath(target);
        for (const QString& name : QDir(shipped).entryList({QStringLiteral("*.dotx")})) {
            // The skip list holds names without ".dotx": "План ХАССП" leaves out "План
            // ХАССП.dotx".
            if (!skip.contains(QFileInfo(name).completeBaseName())) {
                // QFile::copy does not overwrite, so a second call for the same name in one test
                // would fail. A failed ASSERT leaves only this helper; the test itself goes on.
                ASSERT_TRUE(QFile::copy(shipped + u'/' + name, target + u'/' + name));
            }
        }
    }
    QString documentText(const QString& path) {
        QString error;
        std::optional<worddoc::Document> document = worddoc::Document::Open(path, &error);
        EXPECT_TRUE(document) << error.toStdString();
        // A document that cannot be opened is already recorded as a failure above. The empty text
        // keeps the caller from reading an empty optional and makes its own text checks fail as
        // well.
        return document ? document->Text() : QString();
    }

    QStringList opened_;
    ui::RecordingPresenter presenter_;
    // Declared after presenter_ because it is built from it; members are destroyed in reverse
    // order, so this one goes first.
    ui::ScopedPresenter scoped_{presenter_};
};

// The arguments come as given name, patronymic, surname, while the result puts both initials
// before the surname. A blank part counts like Null, spaces around a name are dropped and its case
// is kept: " анна " gives "а.".
TEST(HaccpNamesTest, HeadInitialsLeaveOutMissingParts) {
    const jet::Value null;
    const auto text = [](const char* value) { return jet::Value(QString::fromUtf8(value)); };
    struct Case {
        jet::Value given, patronymic, surname;
        const char* expected;
    };
    const Case cases[] = {
        {text("Имя"), text("Отчество"), text("Фамилия"), "И.О.Фамилия"},
        {text("Имя"), null, text("Фамилия"), "И.Фамилия"},
        {text("Имя"), text("  "), text("Фамилия"), "И.Фамилия"},
        {null, null, text("Фамилия"), "Фамилия"},
        {null, null, null, ""},
        {text(" анна "), text("Петровна"), null, "а.П."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services::HeadInitials(c.given, c.patronymic, c.surname),
                  QString::fromUtf8(c.expected));
    }
    // A CR LF pair shrinks to its CR, while a line feed standing alone, as between b and c, is
    // left as it is.
    EXPECT_EQ(services::УбратьКвадратики(QStringLiteral("a\r\nb\nc\r\n")),
              QStringLiteral("a\rb\nc\r"));
}

TEST(HaccpNamesTest, EveryDocumentHasATemplateShippedAndALogLine) {
    EXPECT_EQ(services::HaccpButtons().size(), 9u);
    // The equipment button opens a list window instead of filling a document, so it has no
    // template.
    EXPECT_TRUE(services::HaccpTemplates(services::kHaccpEquipmentIndex).isEmpty());
    const QStringList all = services::HaccpTemplates(services::kHaccpAllIndex);
    // An ASSERT, because all[4] below would be out of range in a shorter list.
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all[4], QStringLiteral("Блок-схема-производства"));
    for (const QString& name : all) {
        // The names in the code serve as file names, so renaming a template on one side only fails
        // here.
        EXPECT_TRUE(
            QFile::exists(QStringLiteral(NUTRICON_BINARY_DIR "/resources/Шаблоны/Шаблоны ХАССП/") +
                          name + QStringLiteral(".dotx")))
            << name.toStdString();
    }
    EXPECT_EQ(services::HaccpLogText(4), QStringLiteral("Кнопка Блок-схема-производства"));
    EXPECT_EQ(services::HaccpLogText(8), QStringLiteral("Кнопка все документы ХАССП"));
}

TEST_F(HaccpDocumentsTest, ADocumentIsFilledAndSavedUnderAFreeName) {
    installTemplates();
    // The patronymic is Null and the name holds a line break, which covers both the shortened
    // initials and the splitting into paragraphs in one document.
    AppDatabase().Execute(
        QStringLiteral("INSERT INTO INF (naim, imdir, otchdir, famdir) VALUES (?, ?, Null, ?)"),
        {jet::Value(QStringLiteral("МБДОУ\r\nДетский сад № 5")), jet::Value(QStringLiteral("Анна")),
         jet::Value(QStringLiteral("Петрова"))});
    // Nothing is removed between the presses, so the second and third find the earlier files and
    // move on to " (1)" and " (2)" instead of overwriting them.
    for (int press = 0; press < 3; ++press) {
        services::MakeHaccpDocuments(AppDatabase(), 0, kToday);
    }
    const QString folder = settings::ProgramPath(QStringLiteral("Документы/"));
    EXPECT_EQ(opened_, (QStringList{folder + QStringLiteral("Политика организации.docx"),
                                    folder + QStringLiteral("Политика организации (1).docx"),
                                    folder + QStringLiteral("Политика организации (2).docx")}));
    // The message gives the bare file name, whereas the opened path is a full one.
    EXPECT_EQ(presenter_.texts().first(),
              QStringLiteral("Печатная форма выполнена и сохранена в файле \"Политика "
                             "организации.docx\"."));
    const QString text = documentText(opened_.first());
    // The institution's two lines are two paragraphs, in the text box and in the main text.
    EXPECT_EQ(text.count(QStringLiteral("МБДОУ\nДетский сад № 5")), 3) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("____________ А.Петрова")));
    EXPECT_TRUE(text.contains(QStringLiteral("01.09.2026")));
    EXPECT_FALSE(text.contains(u'<'));
    QFile log(settings::ProgramPath(kActionLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Each press writes its own log line, also when it makes the same document again.
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("Кнопка Политика организации")),
              3);
}

// One template of the seven is held back, so six documents are expected, along with one message
// about the gap.
TEST_F(HaccpDocumentsTest, AllDocumentsGoOnPastAMissingTemplate) {
    installTemplates({QStringLiteral("План ХАССП")});
    Run({QStringLiteral("INSERT INTO INF (naim) VALUES ('Сад')")});
    // SetUp has made this folder, so it is removed again to reach the fallback to the program
    // folder.
    QDir(settings::ProgramPath(QStringLiteral("Документы"))).removeRecursively();

    services::MakeHaccpDocuments(AppDatabase(), services::kHaccpAllIndex, kToday);

    // The whole list is compared: a run over all documents reports once at its end, not per
    // document, and still does so after a template was missing.
    EXPECT_EQ(presenter_.texts(),
              (QStringList{QStringLiteral("Шаблон документа по ХАССП не найден. Без шаблона "
                                          "документ не может быть распечатан."),
                           QStringLiteral("Печатные формы документов по ХАССП выполнены.")}));
    // Stops here on a wrong count, since first() and last() must not be called on an empty list.
    ASSERT_EQ(opened_.size(), 6);
    // Without the documents folder they are saved in the program folder.
    EXPECT_EQ(QFileInfo(opened_.first()).absolutePath(), settings::ProgramFolder());
    EXPECT_TRUE(documentText(opened_.last()).contains(QStringLiteral("РАБОЧИЙ ЛИСТ ХАССП")));
}

TEST_F(HaccpDocumentsTest, NoInstitutionRowOrNoTemplateMakesNothing) {
    installTemplates();
    // The templates are in place, so the missing INF row alone causes this message.
    services::MakeHaccpDocuments(AppDatabase(), 1, kToday);
    EXPECT_EQ(presenter_.texts(),
              QStringList{QStringLiteral(
                  "Произошла непредвиденная ошибка. Нет информации для заполнения. Проверьте "
                  "полноту и корректность заполнения информации в программе и попробуйте "
                  "снова.")});
    Run({QStringLiteral("INSERT INTO INF (naim) VALUES ('Сад')")});
    // An unreadable template counts as missing.
    QFile broken(settings::ProgramPath(QStringLiteral("Шаблоны/Шаблоны ХАССП/План ХАССП.dotx")));
    // Truncate replaces the installed copy, not the shipped template. A .dotx file is a ZIP
    // package, which these few bytes are not.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("broken");
    broken.close();
    services::MakeHaccpDocuments(AppDatabase(), 1, kToday);
    EXPECT_EQ(presenter_.texts().last(),
              QStringLiteral("Шаблон документа по ХАССП не найден. Без шаблона документ не может "
                             "быть распечатан."));
    EXPECT_TRUE(opened_.isEmpty());
}

}  // namespace

namespace {

TEST_F(HaccpDocumentsTest, TheEquipmentButtonOpensItsListAndClosesTheWindow) {
    QStringList opened;
    // The factory holds a reference to the local list, so it has to be unregistered before the
    // test returns.
    RegisterWindowClass(ref_mode::RoomEquipment, [&opened] {
        opened.append(QStringLiteral("ROOM_JUR"));
        return new QWidget;
    });
    frmHASSP window;
    window.show();
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 9);
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("Все документы по ХАССП"));

    // click() runs the connected handler before it returns, so the results can be checked at once.
    window.findChild<QPushButton*>(QStringLiteral("Command1_5"))->click();

    EXPECT_EQ(opened, QStringList{QStringLiteral("ROOM_JUR")});
    EXPECT_EQ(RefKind, ref_mode::RoomEquipment);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(presenter_.texts().isEmpty());
    // The opened widget has no parent to delete it, so it is looked up by its mode.
    // topLevelWidgets() returns a list of its own, which makes deleting inside the loop possible.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (TableWindowMode(other) == ref_mode::RoomEquipment) {
            delete other;
        }
    }
    RegisterWindowClass(ref_mode::RoomEquipment, nullptr);
}

}  // namespace
