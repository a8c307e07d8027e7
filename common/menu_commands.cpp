#include "common/menu_commands.h"

#include <map>

#include "common/command_barrier.h"

namespace {

std::map<QString, MenuCommand>& Commands() {
    static std::map<QString, MenuCommand> commands;
    return commands;
}

}  // namespace

void RegisterMenuCommand(const QString& name, MenuCommand command) {
    Commands()[name] = std::move(command);
}

bool RunMenuCommand(const QString& name, int argument) {
    const auto found = Commands().find(name);
    if (found == Commands().end() || !found->second) {
        return false;
    }
    // A copy: the command may register commands itself.
    const MenuCommand command = found->second;
    RunGuarded(name, [&] { command(argument); });
    return true;
}
