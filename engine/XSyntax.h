#pragma once
// What the readers of the two .x encodings share with the object reader above them: the kinds of
// item inside an object's braces and the error every reader throws on malformed data.

#include "engine/XFileReader.h"

#include <string>

// What comes next inside an object's braces.
enum class XItem { Data, Object, Reference, Close, End };

// Thrown inside a read and turned into XFileReader's result and error text at its top.
struct XParseError {
    XFileResult result;
    std::string text;
};

[[noreturn]] inline void xSyntaxError(const std::string& text) {
    throw XParseError {XFileResult::BadSyntax, text};
}
