/*
 * Drives the search in reference lists and the check that required references are filled, using
 * real widgets and recorded messages. The search keeps its position in the shared ListSearching()
 * object between calls, so tests repeat the same search to walk through matches and reset that
 * object whenever a new walk begins. The name of the searched column comes from the nametable row
 * whose nomTable matches SavedRefKind. The second fixture covers RequireReferenceFilled, which
 * works with the global RefKind and with registered window classes.
 */
#include "common/reference_search.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>
#include <vector>

#include "common/message_box.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "tests/common/working_database_fixture.h"

namespace {

// A list window's state reset, as the window does when it takes its selected row again.
void ResetSearchAt(int row) {
    ListSearching().startAt(row);
    ListSearching().cycle().rememberSection = true;
}

class ReferenceSearchTest : public WorkingDatabaseTest {
protected:
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        // This row ties column 1 of reference 10 to its caption, so it has to agree with
        // SavedRefKind below.
        Run({QStringLiteral("CREATE TABLE nametable (IDNT COUNTER, nomTable LONG, "
                            "namePole TEXT(50), xpole LONG)"),
             QStringLiteral("INSERT INTO nametable (nomTable, namePole, xpole) VALUES "
                            "(10, 'Наименование', 1)")});
        SavedRefKind = 10;
        cardShown_ = 0;
        SetSearchCardOpener([this] { ++cardShown_; });
        ResetSearchAt(1);
    }
    void TearDown() override {
        // The opener captures this fixture, so it is removed before the fixture goes away.
        SetSearchCardOpener({});
        WorkingDatabaseTest::TearDown();
    }

    // Rows of the list: the key column, then the searched name.
    void Fill(const QStringList& names) {
        list_.clear();
        list_.setColumnCount(2);
        for (const QString& name : names) {
            new QTreeWidgetItem(&list_, {QString(), name});
        }
    }
    // The selected row (1-based), 0 when none.
    int Selected() const {
        const QList<QTreeWidgetItem*> selected = list_.selectedItems();
        // Tree indexes start at 0, so one is added, and 0 is left free to mean that nothing is
        // selected.
        return selected.isEmpty() ? 0 : list_.indexOfTopLevelItem(selected.front()) + 1;
    }
    // Searches in column "Наименование" and returns the selected row.
    int Search(const QString& text, int direction = 0, int wholeValue = 0) {
        // The values are the text, the column, the direction (1 goes backward), the switch for all
        // sections, here off, and the switch for matching the whole value.
        ListSearching().find(&list_, nullptr, {text, 1, direction, 0, wholeValue});
        return Selected();
    }

    QTreeWidget list_;
    ui::RecordingPresenter messages_;
    // Declared after messages_ because it refers to it: it is built later and destroyed first.
    ui::ScopedPresenter presenter_{messages_};
    int cardShown_ = 0;
};

TEST_F(ReferenceSearchTest, WalksTheListCyclicallyAndSaysWhenBackAtTheStart) {
    Fill({"Молоко", "Сахар", "Масло", "Соль", "Мука"});
    std::vector<int> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Search(QStringLiteral("м")));
    }
    // The match in the last row wraps the cycle; the next search reaches the start and says so.
    EXPECT_EQ(rows, (std::vector<int>{1, 3, 5, 5, 1}));
    EXPECT_EQ(messages_.texts(), QStringList{"Поиск завершен."});
    EXPECT_EQ(messages_.messages().front().icon, ui::Icon::Information);
    // The card opens once over the five searches, not once per match.
    EXPECT_EQ(cardShown_, 1);
}

TEST_F(ReferenceSearchTest, SearchesBackwardFromTheSelectedRow) {
    Fill({"Молоко", "Сахар", "Масло", "Соль", "Мука"});
    // The search begins with the start row itself. "с" occurs in rows 4, 3 and 2, and the fourth
    // call finds no further match.
    ResetSearchAt(4);
    std::vector<int> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Search(QStringLiteral("с"), 1));
    }
    // The closing search clears the selection before it finds itself back at the start.
    EXPECT_EQ(rows, (std::vector<int>{4, 3, 2, 0}));
    EXPECT_EQ(messages_.texts(), QStringList{"Поиск завершен."});
}

TEST_F(ReferenceSearchTest, TextIsAWildcardPatternWithoutRegardToCase) {
    Fill({"Молоко 3,2%", "Сахар", "Масло", "Соль", "Мука", ""});
    // Without wholeValue a match anywhere is enough: "#,#" finds "3,2" in row 1. With it the
    // pattern must cover the name, so "молоко" misses "Молоко 3,2%" and an empty text fits only
    // the empty row 6. "[!мс]*" needs a first character, so that row does not fit it.
    struct Case {
        const char* text;
        int wholeValue;
        int row;  // 0: not found
    } cases[] = {
        {"МОЛОКО", 0, 1}, {"молоко", 1, 0}, {"м?ка", 1, 5}, {"*ло", 1, 3}, {"с[аы]*", 1, 2},
        {"[!мс]*", 1, 0}, {"#,#", 0, 1},    {"", 0, 1},     {"", 1, 6},    {"кефир", 0, 0},
    };
    for (const Case& c : cases) {
        ResetSearchAt(1);
        list_.clearSelection();
        // Assigning a new presenter drops the old messages, while presenter_ goes on referring to
        // the same object.
        messages_ = ui::RecordingPresenter();
        EXPECT_EQ(Search(QString::fromUtf8(c.text), 0, c.wholeValue), c.row) << c.text;
        if (c.row == 0) {
            EXPECT_EQ(messages_.texts(), QStringList{"Поиск завершен. Образец не найден"})
                << c.text;
        }
    }
}

TEST_F(ReferenceSearchTest, ShortListsAreSearchedAndEmptyListsRefused) {
    Fill({"Соль", "Сахар"});
    EXPECT_EQ(Search(QStringLiteral("сах")), 2);
    EXPECT_TRUE(messages_.texts().isEmpty());

    // A list without rows gets its own message, different from the one for a pattern that is not
    // found.
    Fill({});
    EXPECT_EQ(Search(QStringLiteral("сах")), 0);
    EXPECT_EQ(messages_.texts(), QStringList{"Справочник пуст! Поиск невозможен."});
}

TEST_F(ReferenceSearchTest, AllSectionsSkipsEmptySectionsAndWrapsAtTheStartSection) {
    const std::vector<QStringList> sections = {{"Молоко", "Кефир"}, {}, {"Мука"}};
    QComboBox combo;
    for (int i = 0; i < 3; ++i) {
        combo.addItem(QString::number(i));
    }
    std::vector<int> visited;
    // The window refills its list for the chosen section, and resets the search unless the
    // search itself moved the section.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&](int index) {
        // Clearing the combo box reports index -1, which must not reach the sections vector.
        if (index < 0) {
            return;
        }
        visited.push_back(index);
        Fill(sections[index]);
        // A reset during the search's own move would make it forget where the walk started, and it
        // could not tell when it is back.
        if (!ListSearching().changingSection()) {
            ResetSearchAt(1);
        }
    });
    // The box already stands at 0, since adding the first item selected it before the handler was
    // connected. No signal comes, so the list is filled by hand and visited does not begin with 0.
    combo.setCurrentIndex(0);
    Fill(sections[0]);
    ResetSearchAt(1);
    SavedRefKind = 12;  // "Продукты", shown by sections
    // The column row has to follow SavedRefKind to 12, or the search would have no caption for its
    // column.
    Run({QStringLiteral("UPDATE nametable SET nomTable = 12")});

    const auto search = [&] {
        ListSearching().find(&list_, &combo, {QStringLiteral("м"), 1, 0, 1, 0});
        return std::pair{combo.currentIndex(), Selected()};
    };
    EXPECT_EQ(search(), (std::pair{0, 1}));
    // Section 1 is empty and is passed over; "Мука" in section 2 is the next match. visited below
    // still records the stop at 1.
    EXPECT_EQ(search(), (std::pair{2, 1}));
    EXPECT_TRUE(messages_.texts().isEmpty());
    search();
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(messages_.texts(), QStringList{"Поиск завершен."});

    combo.clear();
    messages_ = ui::RecordingPresenter();
    // The handler ignored the -1, so the list still shows the rows of section 0. An empty section
    // box alone is enough for the refusal.
    ListSearching().find(&list_, &combo, {QStringLiteral("м"), 1, 0, 1, 0});
    EXPECT_EQ(messages_.texts(), QStringList{"Справочник пуст! Поиск невозможен."});
}

class RequireReferenceFilledTest : public WorkingDatabaseTest {
protected:
    void SetUp() override {
        WorkingDatabaseTest::SetUp();
        // Each pair joins a reference's mode number to its table. All the tables start empty, so
        // the first one asked about is type_menu.
        const std::pair<int, const char*> references[] = {
            {35, "type_menu"}, {31, "days"}, {7, "eating"}, {32, "card_recipes"}};
        for (const auto& [mode, table] : references) {
            Run({QStringLiteral("CREATE TABLE ") + QString::fromUtf8(table) +
                 QStringLiteral(" (id COUNTER, n TEXT(10))")});
        }
        RefKind = 6;
        // Only mode 35 gets a window class, because it is the only reference the tests agree to
        // open.
        RegisterWindowClass(35, [this] {
            auto* window = new QWidget;
            opened_.push_back(window);
            return window;
        });
    }
    void TearDown() override {
        for (const QPointer<QWidget>& window : opened_) {
            // A QPointer turns null when its window is destroyed elsewhere, and deleting null does
            // nothing.
            delete window.data();
        }
        WorkingDatabaseTest::TearDown();
    }

    ui::RecordingPresenter answers_{ui::Answer::No};
    ui::ScopedPresenter presenter_{answers_};
    std::vector<QPointer<QWidget>> opened_;
};

TEST_F(RequireReferenceFilledTest, OffersTheFirstEmptyReference) {
    // The default answer is No, so the refusal leaves RefKind at 6 and opens no window.
    EXPECT_FALSE(RequireReferenceFilled(6));
    EXPECT_EQ(answers_.texts(),
              QStringList{"Сначала необходимо заполнить данные в справочнике \"Типы меню\". "
                          "Открыть справочник?"});
    EXPECT_EQ(answers_.messages().front().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(RefKind, 6);
    EXPECT_TRUE(opened_.empty());

    answers_.QueueAnswer(ui::Answer::Yes);
    // Agreeing still returns false, because the reference is empty until the user fills it.
    // RefKind moves to 35 and one window opens.
    EXPECT_FALSE(RequireReferenceFilled(6));
    EXPECT_EQ(RefKind, 35);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(RequireReferenceFilledTest, GoesOnWhenEveryReferenceHoldsRows) {
    // One row in each table is enough for the check to pass without a question.
    Run({QStringLiteral("INSERT INTO type_menu (n) VALUES ('1')"),
         QStringLiteral("INSERT INTO days (n) VALUES ('1')"),
         QStringLiteral("INSERT INTO eating (n) VALUES ('1')"),
         QStringLiteral("INSERT INTO card_recipes (n) VALUES ('1')")});
    EXPECT_TRUE(RequireReferenceFilled(6));
    EXPECT_TRUE(RequireReferenceFilled(44));  // a mode that needs nothing
    EXPECT_TRUE(answers_.texts().isEmpty());
}

}  // namespace
