#pragma once
// The layouts of the options dialog (English and Hebrew) and of the Hebrew multiplayer options.

#include "resources/DialogTemplate.h"

#include <vector>

namespace resources {

std::vector<DialogTemplate> optionsDialogTemplates();

} // namespace resources
