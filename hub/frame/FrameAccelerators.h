#pragma once
// The main frame's accelerator table (table 128): the keys and the commands they give.

#include <wx/accel.h>

#include <vector>

std::vector<wxAcceleratorEntry> frameAcceleratorEntries();
wxAcceleratorTable frameAcceleratorTable();
