#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

#include "app/file_dialogs.h"
#include "app/qt_translation.h"
#include "tests/support/test_environment.h"

namespace {

class RussianDialogsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(InstallQtTranslation());
        UseRussianLocale();
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ProgramFolderTest::TearDown();
    }
};

// The texts a user reads in `window`: labels, buttons, list headings and combo box entries.
QStringList VisibleTexts(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            texts << button->text() << button->toolTip();
        }
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        for (int i = 0; combo->isVisible() && i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        for (int i = 0; header->isVisible() && i < header->count(); ++i) {
            if (!header->isSectionHidden(i)) {
                texts << header->model()->headerData(i, header->orientation()).toString();
            }
        }
    }
    return texts;
}

bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

TEST_F(RussianDialogsTest, DatePickersNameMonthsInRussian) {
    QDateEdit picker(QDate(2026, 3, 14));
    picker.setCalendarPopup(true);
    EXPECT_EQ(picker.text(), "14.03.2026");
    QCalendarWidget* calendar = picker.calendarWidget();
    calendar->setSelectedDate(QDate(2026, 3, 14));
    calendar->show();
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toLower(), "март");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
}

TEST_F(RussianDialogsTest, TheDatabaseFileDialogSpeaksRussian) {
    const QString folder = scratchPath(QStringLiteral("базы"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Архив")));
    QFile database(folder + QStringLiteral("/nutk.mdb"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write("SQLite format 3");
    database.close();

    QStringList filters;
    QString folderType;
    QString databaseType;
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const auto typeOf = [model](const QString& path) {
            return model->type(model->index(path));
        };
        WaitFor([&] {
            return !typeOf(folder + QStringLiteral("/Архив")).isEmpty() &&
                   !typeOf(database.fileName()).isEmpty();
        });
        folderType = typeOf(folder + QStringLiteral("/Архив"));
        databaseType = typeOf(database.fileName());
        // The detailed view shows the type column with its heading.
        dialog->setViewMode(QFileDialog::Detail);
        QApplication::processEvents();
        texts = VisibleTexts(*dialog);
        dialog->reject();
    });
    EXPECT_EQ(ChooseFileToOpen(nullptr, QStringLiteral("Открыть базу данных"), folder,
                               QStringLiteral("База данных (*.mdb)")),
              QString());

    EXPECT_EQ(filters, QStringList{"База данных (*.mdb)"});
    EXPECT_EQ(folderType, "Папка");
    EXPECT_EQ(databaseType, "База данных");
    // No English word on the dialog (the filter's pattern is no word).
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString& text : texts) {
        if (text.startsWith(QLatin1Char('/'))) {
            continue;  // the folders of the path
        }
        EXPECT_FALSE(english.match(QString(text).remove(QStringLiteral("*.mdb"))).hasMatch())
            << text.toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Тип"))) << texts.join('|').toStdString();
}

}  // namespace
