#pragma once
// Entity names compare ignoring the case of ASCII letters only; other bytes (Hebrew letters
// among them) have no case and must match as they are.

#include <string>

bool sameEntityName(const std::string& a, const std::string& b);
