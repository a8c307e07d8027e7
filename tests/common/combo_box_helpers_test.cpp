#include "common/combo_box_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class ComboBoxHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        combo_ = new QComboBox(&window_);
        combo_->setEditable(true);
        combo_->addItems({QStringLiteral("Говядина"), QStringLiteral("Молоко"),
                          QStringLiteral("Молоко сгущенное")});
        combo_->setCurrentIndex(-1);
        other_ = new QLineEdit(&window_);
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(combo_);
        layout->addWidget(other_);
    }

    // The user's typing: the text and the caret at its end.
    void Type(const QString& text) {
        combo_->setEditText(text);
        combo_->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
    }
    void PressKey(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(combo_, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(combo_, &release);
    }
    QString typedPart() const {
        QLineEdit* edit = combo_->lineEdit();
        return edit->text().left(edit->hasSelectedText() ? edit->selectionStart()
                                                         : edit->cursorPosition());
    }

    QWidget window_;
    QComboBox* combo_ = nullptr;
    QLineEdit* other_ = nullptr;
};

TEST_F(ComboBoxHelpersTest, CompletesToTheFirstItemBeginningWithTheText) {
    struct Case {
        const char* typed;
        const char* text;
        const char* selected;
        int index;
    };
    const Case cases[] = {
        {"мол", "Молоко", "око", 1},
        {"молоко с", "Молоко сгущенное", "гущенное", 2},
        {"ГОВЯДИНА", "Говядина", "", 0},
        {"хлеб", "хлеб", "", -1},
        {"молоко сгущенное!", "молоко сгущенное!", "", -1},
        {"", "", "", -1},
    };
    for (const Case& c : cases) {
        combo_->setCurrentIndex(-1);
        Type(QString::fromUtf8(c.typed));
        ComboAutoComplete(combo_);
        EXPECT_EQ(combo_->currentText(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(combo_->lineEdit()->selectedText(), QString::fromUtf8(c.selected)) << c.typed;
        EXPECT_EQ(combo_->currentIndex(), c.index) << c.typed;
    }
}

TEST_F(ComboBoxHelpersTest, BackspaceTakesTheTailWithTheLastTypedCharacter) {
    Type(QStringLiteral("Мол"));
    ComboAutoComplete(combo_);
    ComboBackspace(combo_);
    EXPECT_EQ(combo_->lineEdit()->selectedText(), QStringLiteral("локо"));

    // With nothing selected, the character before the caret.
    Type(QStringLiteral("хлеб"));
    ComboBackspace(combo_);
    EXPECT_EQ(combo_->lineEdit()->selectedText(), QStringLiteral("б"));

    // A whole selected text is left to the key as it is.
    combo_->lineEdit()->selectAll();
    ComboBackspace(combo_);
    EXPECT_EQ(combo_->lineEdit()->selectedText(), QStringLiteral("хлеб"));
}

TEST_F(ComboBoxHelpersTest, LeavingAcceptsOnlyAnItemsExactText) {
    struct Case {
        const char* text;
        int keyCode;
        const char* kept;
        int index;
    };
    const Case cases[] = {
        {"молоко", 0, "", -1},
        {"Молоко", 0, "Молоко", 1},
        {"", 0, "", -1},
        {"молоко", 8, "молоко", -1},
    };
    for (const Case& c : cases) {
        combo_->setCurrentIndex(-1);
        Type(QString::fromUtf8(c.text));
        ComboSelectByText(combo_, c.keyCode);
        EXPECT_EQ(combo_->currentText(), QString::fromUtf8(c.kept)) << c.text;
        EXPECT_EQ(combo_->currentIndex(), c.index) << c.text;
    }
}

TEST_F(ComboBoxHelpersTest, WiredComboCompletesTypingAndClearsAStrangeTextOnLeaving) {
    InstallComboCompletion(combo_);
    window_.show();
    window_.activateWindow();
    combo_->setFocus();
    QApplication::processEvents();

    for (const QString& letter : {QStringLiteral("м"), QStringLiteral("о"), QStringLiteral("л")}) {
        PressKey(0, letter);
    }
    EXPECT_EQ(combo_->currentText(), QStringLiteral("Молоко"));
    EXPECT_EQ(typedPart(), QStringLiteral("Мол"));

    // Backspace takes "л" with the tail; the rest is completed again.
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(typedPart(), QStringLiteral("Мо"));
    EXPECT_EQ(combo_->currentText(), QStringLiteral("Молоко"));

    // Typing a text no item has, then leaving, empties the combo box.
    combo_->lineEdit()->selectAll();
    PressKey(0, QStringLiteral("ж"));
    EXPECT_EQ(combo_->currentText(), QStringLiteral("ж"));
    other_->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(combo_->currentText(), QString());
    EXPECT_EQ(combo_->currentIndex(), -1);
    EXPECT_EQ(combo_->count(), 3);
}

}  // namespace
