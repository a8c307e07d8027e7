#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// Starts `program` with `arguments` handed over one by one, never through a command line or a
// shell, and waits until it ends while the program's windows go on repainting and taking
// input. Returns its exit code; nothing when it could not be started or did not end normally.
std::optional<int> ShellAndWait(const QString& program, const QStringList& arguments);

// Starts `program` with `arguments` handed over one by one and returns at once; the program
// runs on by itself. False when it could not be started.
bool StartProgram(const QString& program, const QStringList& arguments);

}  // namespace shell
