/*
 * Checks what ui::MsgBox and ui::InputBox return for three sources of answers: a recording
 * presenter, real dialogs on the screen, and no presenter at all. A ScopedPresenter puts a
 * presenter in place for one test body, and the last test sets up none. The screen test has to
 * schedule its reaction before the call that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "common/message_box.h"
#include "common/screen_presenter.h"

namespace {

// Tests answer questions through the recording presenter, texts and input alike.
TEST(MessageBox, RecordingPresenterAnswersInOrderThenWithItsDefaults) {
    // No is what the presenter gives once its queue is empty: the queued Yes goes to the first
    // question, No to the second.
    ui::RecordingPresenter presenter(ui::Answer::No);
    ui::ScopedPresenter scope(presenter);
    presenter.QueueAnswer(ui::Answer::Yes);
    // Only one input is queued, so the second InputBox falls back to the default "5" passed by its
    // caller.
    presenter.QueueInput("10");
    EXPECT_EQ(ui::MsgBox("Первый?", ui::Icon::Question, ui::Buttons::YesNo, {},
                         ui::DefaultButton::Second),
              ui::Answer::Yes);
    EXPECT_EQ(ui::MsgBox("Второй?", ui::Icon::Question, ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(ui::InputBox("Количество дней", "Плановые дни", "5"), "10");
    EXPECT_EQ(ui::InputBox("Количество дней", "Плановые дни", "5"), "5");
    EXPECT_EQ(presenter.texts(), QStringList({"Первый?", "Второй?"}));
    EXPECT_EQ(presenter.messages().front().defaultButton, ui::DefaultButton::Second);
    ASSERT_EQ(presenter.inputs().size(), 2u);
    EXPECT_EQ(presenter.inputs().front().title, "Плановые дни");
}

// On the screen, the default button is the one Enter presses, and cancelling an input box
// gives an empty text.
TEST(MessageBox, ScreenDialogsHonourTheDefaultButtonAndCancel) {
    const ui::ScopedPresenter screen(ui::ScreenPresenter());
    // The modal call blocks in its own event loop, so the click must be queued beforehand; the
    // zero timer fires inside that loop, when the box is already active.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Нутрикон");
        box->defaultButton()->click();
    });
    EXPECT_EQ(ui::MsgBox("Пересчитать?", ui::Icon::Question, ui::Buttons::YesNo, {},
                         ui::DefaultButton::Second),
              ui::Answer::No);

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), "5");
        // The field still holds "5" here, so the empty result shows that cancelling does not
        // return the default.
        dialog->reject();
    });
    EXPECT_EQ(ui::InputBox("Количество дней", {}, "5"), "");
}

// Without windows nobody can answer: nothing goes ahead, and the text is not lost.
TEST(MessageBox, WithoutAPresenterEveryQuestionIsAnsweredAsEscapeWould) {
    const std::pair<ui::Buttons, ui::Answer> cases[] = {
        {ui::Buttons::Ok, ui::Answer::Ok},
        {ui::Buttons::OkCancel, ui::Answer::Cancel},
        {ui::Buttons::YesNo, ui::Answer::No},
        {ui::Buttons::YesNoCancel, ui::Answer::Cancel},
        {ui::Buttons::RetryCancel, ui::Answer::Cancel},
        {ui::Buttons::AbortRetryIgnore, ui::Answer::Abort},
    };
    for (const auto& [buttons, answer] : cases) {
        EXPECT_EQ(ui::MsgBox("Удалить?", ui::Icon::Question, buttons), answer);
    }
    // Unlike the recording presenter, this case does not hand back the default "5".
    EXPECT_EQ(ui::InputBox("Количество дней", {}, "5"), "");
}

}  // namespace
