#pragma once
// Writes generated model parts as a text .x file the engine's reader loads: one frame named after
// the model holding one mesh per part, each with its own material.

#include "tools/content/ModelPart.h"

#include <string>
#include <vector>

std::string xModelText(const std::string& rootName, const std::vector<ModelPart>& parts);
