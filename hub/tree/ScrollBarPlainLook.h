#pragma once
// The scroll bars' own look, for the parts their owner does not draw: raised arrow buttons and
// thumb on a light track, in the system's colours; the flat style leaves the bevels out.

#include "hub/tree/ScrollBarDrawRecord.h"

class wxDC;

// Draws the record's part (a bar part or the size box) into `dc`; `flat` for the flat style.
void drawPlainScrollBarPart(wxDC& dc, const ScrollBarDrawRecord& record, bool flat);
