#pragma once
// The folders of the running root controller, as the catalogue code builds its paths from them;
// without a root controller (tests of one object), the tables' default folder and ".".

#include <string>

// The data folder, ending with a separator ('\' added when missing).
std::string dataFolder();

// The installation folder as the root controller holds it.
std::string installFolder();
