#include "common/main_window_port.h"

namespace {

class NoMainWindow : public MainWindowPort {
public:
    void SetStatusText(const QString&) override {}
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
};

MainWindowPort*& Installed() {
    static MainWindowPort* port = nullptr;
    return port;
}

}  // namespace

MainWindowPort& CurrentMainWindowPort() {
    static NoMainWindow none;
    return Installed() != nullptr ? *Installed() : none;
}

MainWindowPort* SetMainWindowPort(MainWindowPort* port) {
    MainWindowPort* previous = Installed();
    Installed() = port;
    return previous;
}
