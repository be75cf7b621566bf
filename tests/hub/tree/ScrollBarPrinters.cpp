/*
 * Prints rectangles and copies in failure messages; GoogleTest finds these overloads by
 * argument-dependent lookup.
 */
#include "ScrollBarPrinters.h"

void PrintTo(const wxRect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

void PrintTo(const StretchCopy& copy, std::ostream* out) {
    *out << "from ";
    PrintTo(copy.source, out);
    *out << " into ";
    PrintTo(copy.destination, out);
}
