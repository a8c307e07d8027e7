/*
 * Runs real system programs through ShellAndWait to check that arguments arrive unsplit, that the
 * exit code comes back, and that the event loop turns during the wait.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/shell/run_program.h"

namespace {

TEST(ShellAndWaitTest, HandsArgumentsOverWholeAndReturnsTheExitCode) {
    // "test" compares its arguments as given: a blank inside one must not split it.
    EXPECT_EQ(shell::ShellAndWait(QStringLiteral("test"),
                                  {QStringLiteral("a b; exit 5"), QStringLiteral("="),
                                   QStringLiteral("a b; exit 5")}),
              0);
    // Unequal arguments must give 1, which shows that the 0 above comes from a real comparison.
    EXPECT_EQ(
        shell::ShellAndWait(QStringLiteral("test"),
                            {QStringLiteral("a b"), QStringLiteral("="), QStringLiteral("a")}),
        1);
    EXPECT_EQ(
        shell::ShellAndWait(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}),
        3);
}

TEST(ShellAndWaitTest, AProgramThatCannotStartGivesNothing) {
    EXPECT_EQ(shell::ShellAndWait(QStringLiteral("/nonexistent/program"), {}), std::nullopt);
}

TEST(ShellAndWaitTest, EventsAreHandledWhileWaiting) {
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    // The sleep outlasts the 10 ms timer, and no event loop runs after the call, so the timer can
    // fire only during the wait.
    EXPECT_EQ(shell::ShellAndWait(QStringLiteral("sleep"), {QStringLiteral("0.3")}), 0);
    EXPECT_TRUE(fired);
}

}  // namespace
