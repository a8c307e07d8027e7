#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>

#include "app/frm_main.h"
#include "app/frm_parameters.h"
#include "app/program_settings.h"
#include "common/credentials.h"
#include "common/program_switches.h"
#include "db/vitamin_list.h"
#include "platform/settings/settings.h"
#include "tests/db/database_fixture.h"
#include "tests/support/disk_fault_sweep.h"

class SettingsWindowTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        SetAppDatabase(Open(MakeDatabase()));
        DatabaseOpened = true;
        settings::WriteSetting("Settings", "Логин", "kitchen");
        settings::WriteSetting("Settings", "Пароль", *EncryptCredential("Пароль 1"));
    }
    void TearDown() override {
        UnloadMainWindow();
        DatabaseOpened = false;
        DatabaseTest::TearDown();
    }
    template <typename T>
    static T* Control(frmParameters& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static jet::Value Inf(const char* field) {
        return Lookup(AppDatabase(), "select * from INF", QString::fromUtf8(field));
    }
};

TEST_F(SettingsWindowTest, EverySettingMakesTheRoundTrip) {
    AppDatabase().Execute("UPDATE INF SET NewSanpin = 1, NDS_PR = 0, NDS = -1, schab = 7");
    settings::WriteSetting("User", "zapretPlM", "1");
    {
        frmParameters window;
        // Edition 1 is offered as the current edition; the lock is read back.
        EXPECT_TRUE(Control<QRadioButton>(window, "Option6")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(window, "Check5")->isHidden());
        EXPECT_TRUE(Control<QCheckBox>(window, "Check13")->isChecked());
        EXPECT_EQ(Control<QLineEdit>(window, "Text1")->text(), "");
        EXPECT_EQ(Control<QComboBox>(window, "Combo1")->currentIndex(), -1);
        EXPECT_EQ(Control<QLineEdit>(window, "Text4")->text(), "kitchen");
        EXPECT_EQ(Control<QLineEdit>(window, "Text5")->text(), "Пароль 1");
        EXPECT_EQ(Control<QLineEdit>(window, "Text5")->echoMode(), QLineEdit::Password);

        for (const char* box : {"Check1", "Check2", "Check5", "Check7", "Check9", "Check13",
                                "Check14", "Check15", "ChOdin"}) {
            Control<QCheckBox>(window, box)->setChecked(false);
        }
        for (const char* box : {"Check6", "Check10"}) {
            Control<QCheckBox>(window, box)->setChecked(true);
        }
        Control<QCheckBox>(window, "Check3")->setChecked(false);
        EXPECT_FALSE(Control<QCheckBox>(window, "Check4")->isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(window, "Check4")->isChecked());
        Control<QRadioButton>(window, "Option3")->setChecked(true);
        Control<QRadioButton>(window, "Option5")->setChecked(true);
        Control<QComboBox>(window, "Combo1")->setCurrentIndex(2);
        Control<QLineEdit>(window, "Text1")->setText("18,5");
        Control<QLineEdit>(window, "Text3")->setText("200 сек");
        Control<QLineEdit>(window, "Text2")
            ->setText("https://updates.example.org/webservices/update/");
        Control<QLineEdit>(window, "Text4")->setText("cook");
        Control<QLineEdit>(window, "Text5")->setText("новый");
        QSpinBox* digits = Control<QSpinBox>(window, "UpDn1");
        digits->setValue(9);
        EXPECT_EQ(digits->value(), 5);
        digits->setValue(2);
        window.OKButton_Click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Inf("NewSanpin").toInt(), 4);
    EXPECT_EQ(Inf("5week").toInt(), 2);
    EXPECT_EQ(Inf("schab").toInt(), 2);
    EXPECT_DOUBLE_EQ(Inf("NDS_PR").toDouble(), 18.5);
    EXPECT_EQ(Inf("TaimOut").toInt(), 200);
    EXPECT_FALSE(Inf("VestSkl").toBool());
    EXPECT_TRUE(Inf("AvtSpis").toBool());
    EXPECT_TRUE(Inf("Sezonnost").toBool());
    EXPECT_FALSE(Inf("norms").toBool());
    EXPECT_EQ(StoredRoundingDigits(), 2);
    EXPECT_EQ(settings::ReadSettingText("Settings", "tochOkrugl"), "2");
    EXPECT_EQ(settings::ReadSettingText("User", "zapretPlM"), "0");
    EXPECT_NE(settings::ReadSettingText("Settings", "Пароль"), "новый");
    EXPECT_EQ(DecryptCredential(settings::ReadSettingText("Settings", "Пароль")), "новый");

    // Everything reads back as it was left.
    frmParameters again;
    for (const char* box : {"Check1", "Check2", "Check3", "Check5", "Check7", "Check9", "Check13",
                            "Check14", "Check15", "ChOdin"}) {
        EXPECT_FALSE(Control<QCheckBox>(again, box)->isChecked()) << box;
    }
    for (const char* box : {"Check4", "Check6", "Check8", "Check10"}) {
        EXPECT_TRUE(Control<QCheckBox>(again, box)->isChecked()) << box;
    }
    EXPECT_TRUE(Control<QRadioButton>(again, "Option3")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(again, "Option5")->isChecked());
    EXPECT_EQ(Control<QComboBox>(again, "Combo1")->currentData().toInt(), 2);
    EXPECT_EQ(Control<QLineEdit>(again, "Text1")->text(), "18.5");
    EXPECT_EQ(Control<QLineEdit>(again, "Text3")->text(), "200");
    EXPECT_EQ(Control<QLineEdit>(again, "Text2")->text(),
              "https://updates.example.org/webservices/update/");
    EXPECT_EQ(Control<QLineEdit>(again, "Text4")->text(), "cook");
    EXPECT_EQ(Control<QSpinBox>(again, "UpDn1")->value(), 2);
}

// The web-service login and password are asked for by the commands that use them, not here.
TEST_F(SettingsWindowTest, SettingsAreSavedWithEmptyCredentials) {
    frmParameters window;
    Control<QCheckBox>(window, "Check15")->setChecked(false);
    Control<QLineEdit>(window, "Text4")->clear();
    Control<QLineEdit>(window, "Text5")->clear();
    window.OKButton_Click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(settings::ReadSettingText("User", "PrintPMSogls"), "0");
    EXPECT_EQ(settings::ReadSettingText("Settings", "Логин", "нет"), "");
    EXPECT_EQ(DecryptCredential(settings::ReadSettingText("Settings", "Пароль")), "");
}

// A save the settings file refuses is reported; the window stays open and nothing acts on the
// values it could not store.
TEST_F(SettingsWindowTest, AFailedSaveKeepsTheWindowOpenAndChangesNothing) {
    frmMain& main = MainWindow();
    main.show();
    StoreRoundingDigits(3);
    frmParameters window;
    Control<QCheckBox>(window, "Check3")->setChecked(false);
    Control<QSpinBox>(window, "UpDn1")->setValue(1);
    // The settings file cannot be made: its folder is a file.
    const QString blocked = scratchPath("blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("NUTRICON_HOME", (blocked + "/inner").toUtf8());
    window.OKButton_Click();
    qputenv("NUTRICON_HOME", programFolder().toUtf8());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Не удалось записать файл настроек")) << messages()[0].toStdString();
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(StoredRoundingDigits(), 3);
    EXPECT_TRUE(Inf("VestSkl").toBool());
    EXPECT_TRUE(main.Item("mnuStorage")->isVisible());
}

TEST_F(SettingsWindowTest, SwitchesActOnTheMainWindowOnlyWhenChanged) {
    frmMain& main = MainWindow();
    main.show();
    {
        // Unchanged store switch: the main window keeps its store menus.
        frmParameters window;
        Control<QCheckBox>(window, "Check2")->setChecked(false);
        window.OKButton_Click();
    }
    EXPECT_TRUE(main.Item("mnuStorage")->isVisible());
    for (const char* item : {"mnuNorms", "mnuPM", "keyPl", "keyVed"}) {
        EXPECT_FALSE(main.Item(item)->isEnabled()) << item;
    }
    {
        frmParameters window;
        Control<QCheckBox>(window, "Check3")->setChecked(false);
        window.OKButton_Click();
    }
    EXPECT_FALSE(main.Item("mnuStorage")->isVisible());
    EXPECT_FALSE(main.Toolbar11()->isVisible());
}

// A new norms edition and its vitamin list are kept together or not at all, whatever read, write
// or sync of the disk fails, once or from then on; the failure is told in the disk's own words.
TEST_F(SettingsWindowTest, ANewEditionIsSavedWithItsVitaminsOrNotAtAll) {
    AppDatabase().Execute("UPDATE INF SET NewSanpin = 1");
    SeedVitamins(AppDatabase(), 1);
    const QString prepared = AppDatabase().path();
    CloseAppDatabase();
    const DiskFaultCase save{
        "the settings' save with a new edition",
        [](jet::Database&) -> std::optional<QString> {
            ProgramSettings values = LoadProgramSettings();
            values.edition = 4;
            const SettingsChanges changes = SaveProgramSettings(values);
            if (changes.saved) {
                return std::nullopt;
            }
            EXPECT_FALSE(changes.failure.contains("3146")) << changes.failure.toStdString();
            EXPECT_TRUE(
                changes.failure.startsWith("Не удалось сохранить параметры в базе данных. "))
                << changes.failure.toStdString();
            return changes.failure;
        },
        [](jet::Database& database) {
            return RowsListing(database, "select NewSanpin from INF") +
                   RowsListing(database,
                               "select shname, vname, ispCard from vitamin order by shname");
        }};
    const QString working = scratchPath("nutk.mdb");
    for (const bool once : {false, true}) {
        for (const FailingDisk::Operation kind :
             {FailingDisk::Operation::Write, FailingDisk::Operation::Sync,
              FailingDisk::Operation::Read}) {
            SweepDiskFaults(prepared, working, save, 40, kind, once);
        }
    }
}

TEST(SettingsConversions, LeadingNumber) {
    const std::pair<const char*, double> cases[] = {{"18,5", 18.5}, {"200 сек", 200}, {"", 0},
                                                    {"abc", 0},     {" 7.25x", 7.25}, {"-3", -3}};
    for (const auto& [text, number] : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(text)), number) << text;
    }
}
