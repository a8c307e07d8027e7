#include "services/main_menu_runner.h"

namespace services {
namespace {

MainMenuRunner& Runner() {
    static MainMenuRunner runner;
    return runner;
}

}  // namespace

void SetMainMenuRunner(MainMenuRunner runner) {
    Runner() = std::move(runner);
}

bool RunMainMenuItem(const QString& item) {
    // A copy: the item may replace the runner (a new main window).
    const MainMenuRunner runner = Runner();
    return runner && runner(item);
}

}  // namespace services
