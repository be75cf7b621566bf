#pragma once
// Texts for DirectX result codes, used in located error messages ("Error at " + source + "/" +
// line + ":" + text + message). The graphics and sound layers keep the codes of the DirectX
// families they stand in for, so their failures read as they always did.

#include "core/settings/Exception.h"

#include <cstdint>
#include <string>

// Looks the code up in the Direct3D, DirectSound, DirectDraw and retained-mode tables in that
// order; the first that holds it gives the text, none gives "default". Never fails.
std::string dxErrorText(std::uint32_t code);

// The located error of a failed DirectX-style call: "Error at " + source + "/" + line + ":" +
// dxErrorText(result) + message, carrying the result as its code.
Exception locatedDxError(const std::string& source, int line, std::uint32_t result,
                         const std::string& message);
