#include <stdexcept>

#include "common/menu_commands.h"
#include "common/message_box.h"
#include "platform/jet/error.h"
#include "tests/support/test_environment.h"

namespace {

using CommandBarrierTest = ProgramFolderTest;

// Whatever a command lets through is shown and logged; the program goes on.
TEST_F(CommandBarrierTest, AFailingCommandIsShownInsteadOfEndingTheProgram) {
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scope(presenter);
    int runs = 0;
    RegisterMenuCommand(QStringLiteral("mnuFails"), [&](int) {
        ++runs;
        throw jet::Error(jet::kTableNotFound, QStringLiteral("Таблица «cc2» не найдена."));
    });
    RegisterMenuCommand(QStringLiteral("mnuBreaks"),
                        [](int) { throw std::runtime_error("out of range"); });
    RegisterMenuCommand(QStringLiteral("mnuDiskFull"), [](int) {
        throw jet::Error(jet::kEngineError, QStringLiteral("На диске нет места для записи."),
                         jet::Error::Cause::Storage);
    });
    RegisterMenuCommand(QStringLiteral("mnuWorks"), [&](int) { ++runs; });

    EXPECT_TRUE(RunMenuCommand(QStringLiteral("mnuFails")));
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("mnuBreaks")));
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("mnuDiskFull")));
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("mnuWorks")));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(presenter.messages().size(), 3u);
    EXPECT_EQ(presenter.messages().front().icon, ui::Icon::Critical);
    EXPECT_EQ(presenter.texts(),
              QStringList({"Команда «mnuFails» не выполнена: ошибка 3078 — Таблица «cc2» не "
                           "найдена.",
                           "Команда «mnuBreaks» не выполнена: out of range",
                           "Команда «mnuDiskFull» не выполнена: На диске нет места для записи."}));
}

}  // namespace
