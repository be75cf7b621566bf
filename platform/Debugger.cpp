#include "platform/Debugger.h"

#include <csignal>
#include <fstream>
#include <string>

namespace platform {

bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

void debugBreak() {
    // Without a tracer SIGTRAP would end the process, which "Retry" must never do.
    if (debuggerAttached()) {
        std::raise(SIGTRAP);
    }
}

} // namespace platform
