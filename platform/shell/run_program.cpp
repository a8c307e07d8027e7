#include "platform/shell/run_program.h"

#include <QEventLoop>
#include <QProcess>

namespace shell {

std::optional<int> ShellAndWait(const QString& program, const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError) {
        if (process.state() == QProcess::NotRunning) {
            loop.quit();
        }
    });
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        return std::nullopt;
    }
    if (process.state() != QProcess::NotRunning) {
        loop.exec();
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process.exitCode();
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace shell
