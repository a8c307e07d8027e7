/*
 * Runs the package commands against a database while the program around them is replaced by
 * lambdas: the date, the backup, the modal windows and the choice of an archive return values set
 * by the tests and record what was asked. Packages are written as ZIP archives, either where the
 * program looks for its shipped one or in the scratch folder. The tests follow the switch of the
 * norms edition, the update of the reference tables, the import of an ideal menu and the window
 * that sets the stay regime. Results are read from the messages, the recorded window titles and
 * the tables, above all INF, which holds the edition in use.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/program_variables.h"
#include "packages/package_commands.h"
#include "packages/reference_archive.h"
#include "packages/transition_windows.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/packages/package_fixture.h"

using namespace packages;

namespace {

// One recipe and a one-day plan that refers to it by name and number, so an import can be checked
// by a single card and a single plan row. The bare root tag matters: tests replace it with one
// that carries an attribute to make an ideal menu.
const QByteArray kShippedCollection = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <name>Блюда детского сада: 52 технологические карты и меню на 10 дней</name>
  <type_eating><shname>сад</shname><type_menu><tname>Основное</tname><status>2</status></type_menu></type_eating>
  <recipe><name>Каша</name><number>1</number><weight><type>сад</type><output1>200</output1></weight></recipe>
  <plans><planStr><type_menu_Name>Основное</type_menu_Name><day><n>День 1</n></day>
    <eating><n>Завтрак</n></eating><cards><cname>Каша</cname><number>1</number></cards></planStr></plans>
</entities>)";

// A norms package with a single calorie figure for сад. The edition text is what the update
// selects a package by, so two packages that differ in it and in the figure show which one was
// applied.
QByteArray Norms(const char* edition, const char* calories) {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><entities><sanpin>)") + edition +
           "</sanpin><type_eating><shname>сад</shname><fnorms><f><ncalories>" + calories +
           "</ncalories></f></fnorms></type_eating></entities>";
}

}  // namespace

// Fixture whose host_ answers for the user and the system. Tests change today_ and backupPath_
// after SetUp, and the lambdas see the new values because they capture this.
class PackageCommandsTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        // An UPDATE on an empty INF would change nothing, so a row is made sure of first; every
        // test then starts from edition 3.
        if (Count("select * from inf") == 0) {
            database_->Execute("INSERT INTO INF (NewSanpin) VALUES (3)");
        }
        database_->Execute("UPDATE INF SET NewSanpin = 3");
        host_.today = [this] { return today_; };
        // The error text is set even when a path is returned: the path alone decides. A test makes
        // the copy fail by clearing backupPath_, and the text then has to appear in the message.
        host_.backupDatabase = [this](jet::Database&, QString& error) {
            ++backups_;
            error = QStringLiteral("нет места.");
            return backupPath_;
        };
        // No window is really opened. The log is only read, the parameters window is answered with
        // its defaults by a click on Command1, and any other dialog counts as refused. Titles are
        // kept in order, so a test can check which windows came and when.
        host_.showModal = [this](QDialog& dialog) {
            shown_ << dialog.windowTitle();
            if (auto* log = dynamic_cast<FrmLog*>(&dialog)) {
                logText_ = log->Text2()->toPlainText();
                return true;
            }
            if (auto* parameters = dynamic_cast<FrmPNewS*>(&dialog)) {
                // The window may have no rows to pair, and then there is no label 0 to read.
                if (parameters->rowCount() > 0) {
                    mappedLabel_ = parameters->Lb(0)->text() + "->" + parameters->CmT(0)->currentText();
                }
                parameters->findChild<QPushButton*>("Command1")->click();
                return dialog.result() == QDialog::Accepted;
            }
            return false;
        };
    }
    int Edition() { return Lookup("select * from inf", "NewSanpin").toInt(); }
    // Replaces the archive in the program folder. The collection goes in under its fixed name and
    // overrides an entry of that name in `more`.
    void ShipArchive(const QByteArray& collection, const std::map<QString, QByteArray>& more) {
        std::map<QString, QByteArray> files = more;
        files[QStringLiteral("Сборник.xml")] = collection;
        WriteArchive(settings::ProgramPath("Примеры/основной.zip"), files);
    }

    PackageCommandHost host_;
    QDate today_{2024, 1, 10};
    QString backupPath_ = QStringLiteral("/архив/копия.zip");
    int backups_ = 0;
    QStringList shown_;
    QString logText_;
    QString mappedLabel_;
};

TEST_F(PackageCommandsTest, SwitchAsksByTheDateAndTheEditionInUse) {
    // The boundary is 1 September 2023: on that day edition 3 is still treated as current, and
    // from the next day the question is about the 2023 revision. In that third case even the
    // answer No moves the stored edition from 3 to 4, while an edition already at 4 gets the same
    // question on an early date.
    const struct {
        QDate today;
        int code;
        const char* questionStart;
        int editionAfterNo;
    } cases[] = {
        {{2023, 9, 1}, 3, "Вы используете правовой акт - СанПиН 2.3/2.4.3590-20.\r\nС 01.09.2023", 3},
        {{2023, 9, 1}, 0, "Вы используете правовой акт - СанПиН 2.4.1.2660-10.", 0},
        {{2023, 9, 2}, 3, "Для применения норм СанПиН 2.3/2.4.3590-20 (ред. 23г)", 4},
        {{2020, 1, 1}, 4, "Для применения норм СанПиН 2.3/2.4.3590-20 (ред. 23г)", 4},
    };
    for (const auto& c : cases) {
        // Each case sets its own edition, since the one before may have changed it.
        database_->Execute("UPDATE INF SET NewSanpin = ?", {c.code});
        today_ = c.today;
        presenter().QueueAnswer(ui::Answer::No);
        SwitchNormsEdition(*database_, host_);
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().back().startsWith(QString::fromUtf8(c.questionStart)))
            << messages().back().toStdString();
        EXPECT_EQ(presenter().messages().back().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(Edition(), c.editionAfterNo);
    }
    // The answer No never leads to a backup.
    EXPECT_EQ(backups_, 0);
}

TEST_F(PackageCommandsTest, UpdateAppliesThePackageOfTheEditionInForceToThePairedTypes) {
    database_->Execute("INSERT INTO type_eating (shname, ename) VALUES ('сад', 'Сад')");
    // The old figure of 1000 must give way to 1800 * 0.6 = 1080; the package of the other edition
    // would give a figure below 1.
    database_->Execute("INSERT INTO fnorms (id_type_eating, ncalories) SELECT id, 1000 FROM type_eating");
    // Only the package of the edition in force is taken, not one of another edition.
    ShipArchive(kShippedCollection, {{"СанПиН старый.xml", Norms("СанПиН 2.3/2.4.3590-20", "1")},
                              {"СанПиН новый.xml", Norms("СанПиН 2.3/2.4.3590-20 (ред. 23г)", "1800")}});
    today_ = QDate(2023, 8, 1);
    presenter().QueueAnswer(ui::Answer::Yes);
    SwitchNormsEdition(*database_, host_);

    EXPECT_EQ(backups_, 1);
    // The parameters come before the log, because the log reports norms already scaled to the stay
    // chosen there.
    EXPECT_EQ(shown_, (QStringList{"Параметры перехода", "Протокол"}));
    EXPECT_EQ(mappedLabel_, "сад->сад");
    EXPECT_EQ(Edition(), 4);
    // The questionnaire's default stay (до 5 часов, ЗАВТРАК/ОБЕД) covers 60 percent.
    EXPECT_EQ(Rows("select * from fnorms", {"ncalories"}), QStringList{"1080"});
    EXPECT_EQ(Lookup("select * from inf", "type_dou_proc").toInt(), 60);
    EXPECT_TRUE(logText_.contains("Редактирование справочника Физиологические нормы для типа довольствующихся САД:"));
    EXPECT_TRUE(logText_.contains(backupPath_));
}

TEST_F(PackageCommandsTest, UpdateWithoutThePackageOrTheCopyChangesNoNorms) {
    database_->Execute("INSERT INTO type_eating (shname) VALUES ('сад')");
    // Only the package of the older edition is shipped, so the update finds nothing to apply. The
    // message still names a copy: the backup is made before the packages are searched.
    ShipArchive(kShippedCollection, {{"СанПиН старый.xml", Norms("СанПиН 2.3/2.4.3590-20", "1")}});
    EXPECT_FALSE(UpdateReferencesForEdition(*database_, host_, false));
    EXPECT_EQ(messages().back(),
              "Среди справочных пакетов нет санитарных норм «СанПиН 2.3/2.4.3590-20 (ред. 23г)». "
              "Общие справочники не обновлены, резервная копия базы данных: /архив/копия.zip");
    // A package that does not read is named with its reason, not passed over in silence.
    ShipArchive(kShippedCollection, {{"СанПиН новый.xml", "<entities><sanpin>СанПиН</entities>"}});
    EXPECT_FALSE(UpdateReferencesForEdition(*database_, host_, false));
    EXPECT_EQ(messages().back(),
              "Среди справочных пакетов нет санитарных норм «СанПиН 2.3/2.4.3590-20 (ред. 23г)». "
              "Не прочитан пакет «СанПиН новый.xml»: Закрывающий тег не соответствует "
              "открывающему. Позиция 32. Общие справочники не обновлены, резервная копия базы "
              "данных: /архив/копия.zip");
    // The archive still holds the broken package, yet the message is about the copy alone: a
    // failed backup stops the update before the packages matter.
    backupPath_.clear();
    EXPECT_FALSE(UpdateReferencesForEdition(*database_, host_, true));
    EXPECT_EQ(messages().back(),
              "Не удалось создать резервную копию базы данных: нет места. Справочники не обновлены.");
    // After three failed updates the edition, the norms and the list of shown windows are as they
    // were at the start.
    EXPECT_EQ(Edition(), 3);
    EXPECT_EQ(Count("select * from fnorms"), 0);
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(PackageCommandsTest, IdealMenuIsImportedOncePerDatabase) {
    int asked = 0;
    // An empty optional stands for a cancelled choice.
    std::optional<QString> chosen;
    host_.chooseArchive = [&](const QString& folder) {
        ++asked;
        // Checked at each call: the folder offered is the remembered one, or the program folder
        // while none is stored.
        EXPECT_EQ(folder, settings::ReadSettingText("User", "frmEXPFile", settings::ProgramFolder()));
        return chosen;
    };
    // Cancelled: nothing is remembered.
    ImportIdealMenuCommand(*database_, host_);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(settings::ReadSetting("User", "frmEXPFile").isValid());

    // A collection whose root carries no attribute is no ideal menu.
    const QString plain = scratchPath("меню/обычное.zip");
    WriteArchive(plain, {{"Сборник.xml", kShippedCollection}});
    chosen = plain;
    ImportIdealMenuCommand(*database_, host_);
    EXPECT_TRUE(messages().back().startsWith("Структура выбранного файла не соответствует"));
    EXPECT_EQ(Count("select * from card_recipes"), 0);
    // The folder is remembered even though the archive in it was refused.
    EXPECT_EQ(settings::ReadSettingText("User", "frmEXPFile", ""), scratchPath("меню"));

    QByteArray ideal = kShippedCollection;
    // The attribute on the root is what makes the same collection an ideal menu.
    ideal.replace("<entities>", "<entities kind=\"ideal\">");
    const QString archive = scratchPath("меню/идеальное.zip");
    WriteArchive(archive, {{"Сборник.xml", ideal}});
    chosen = archive;
    ImportIdealMenuCommand(*database_, host_);
    EXPECT_EQ(Count("select * from card_recipes where cname = 'Каша'"), 1);
    EXPECT_EQ(Count("select * from plan_menu"), 1);
    // The path of the copy made before the import is stored in INF, and the refusal below quotes
    // it.
    EXPECT_EQ(Lookup("select * from inf", "arhividmenu").toString(), backupPath_);

    // Refused the second time, with the copy's place, before any dialog.
    ImportIdealMenuCommand(*database_, host_);
    // Three choices were asked for: the cancelled one, the plain archive and the ideal one. The
    // fourth call stopped before asking.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(messages().back(),
              "К сожалению, повторный импорт идеального меню в базу данных запрещен. Вы можете "
              "воспользоваться архивной копией базы данных, которая расположена " +
                  backupPath_ + ", и выполнить импорт меню.");
}

// A general type of menu that the ideal menu brings covers the share of the stored meal scheme,
// whatever scheme a questionnaire or a move chose earlier in the run.
TEST_F(PackageCommandsTest, IdealMenuGivesANewGeneralMenuTypeTheStoredSchemesShare) {
    settings::WriteSetting("Settings", "vr", "4");  // 100 percent of the day's norms
    QByteArray ideal = kShippedCollection;
    ideal.replace("<entities>", "<entities kind=\"ideal\">");
    // An empty name makes the type of menu a general one, which is stored as Общее.
    ideal.replace("<tname>Основное</tname><status>2</status>", "<tname></tname>");
    const QString archive = scratchPath("идеальное.zip");
    WriteArchive(archive, {{"Сборник.xml", ideal}});
    ASSERT_TRUE(ImportIdealMenuArchive(*database_, archive, host_));
    // The share is 100, from the stored scheme, and not the 60 of the questionnaire's default
    // stay.
    EXPECT_EQ(Lookup("select * from type_menu where tname = 'Общее'", "sumdolpotr").toInt(), 100);
}

TEST_F(PackageCommandsTest, TransitionWindowGivesTheStayRegimeAndPagesItsRows) {
    // `pair` is the index in the second list and `dense` the tick box. For a stay up to 5 hours
    // the chosen pair sets the share, 40 or 30 percent; for 11-12 hours the tick lowers 100 to 90.
    const struct {
        const char* stay;
        int pair;
        bool dense;
        int percent;
    } cases[] = {
        {"до 5 часов", 4, false, 40}, {"до 5 часов", 2, false, 40}, {"до 5 часов", 5, false, 30},
        {"8-10 часов", 0, false, 75}, {"11-12 часов", 0, false, 100}, {"11-12 часов", 0, true, 90},
        {"24 часа", 0, true, 100},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, with no types to pair, so its mapping must stay empty.
        FrmPNewS window(*database_, {}, {});
        window.ChP()->setChecked(c.dense);
        window.Cm1()->setCurrentIndex(window.Cm1()->findText(QString::fromUtf8(c.stay)));
        window.Cm2()->setCurrentIndex(c.pair);
        window.findChild<QPushButton*>("Command1")->click();
        EXPECT_EQ(DialogConfirmed, -1);
        EXPECT_EQ(Lookup("select * from inf", "type_dou_proc").toInt(), c.percent) << c.stay;
        EXPECT_EQ(Lookup("select * from inf", "tupe_dou").toString(), QString::fromUtf8(c.stay));
        EXPECT_TRUE(window.mapping().isEmpty());
    }

    QString eaterTypes;
    for (int i = 1; i <= 9; ++i) {
        eaterTypes += QString::number(i) + (i == 2 ? "||Ясли/*/" : "||Тип/*/");
    }
    FrmPNewS window(*database_, eaterTypes, "Сад/*/Ясли/*/");
    window.show();
    EXPECT_EQ(window.rowCount(), 9);
    // Row 9 does not fit on the first page, which is why nine types are used.
    EXPECT_FALSE(window.Lb(8)->isVisible());
    window.Cmd2(1)->click();
    // The second click changes nothing, as page 1 is the last.
    window.Cmd2(1)->click();
    EXPECT_EQ(window.page(), 1);
    EXPECT_TRUE(window.Lb(8)->isVisible());
    EXPECT_FALSE(window.Lb(0)->isVisible());
    window.Cmd2(0)->click();
    EXPECT_EQ(window.page(), 0);
    window.findChild<QPushButton*>("Command1")->click();
    EXPECT_TRUE(window.mapping().startsWith("1||Сад/*/2||Ясли/*/3||Сад/*/"));
}
