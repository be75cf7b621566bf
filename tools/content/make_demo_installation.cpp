// make_demo_installation <content folder> <installation folder>: writes the demo installation.

#include "tools/content/DemoInstallation.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> <installation folder>\n", argv[0]);
        return 2;
    }
    // Any standard exception from the build becomes one line on stderr and exit code 1, which
    // keeps it distinct from 2 for wrong arguments.
    try {
        demo::buildInstallation(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
