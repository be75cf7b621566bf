#pragma once
// The text encoding of .x files ("txt ", and "tzip" once inflated): the body after the 16-byte
// header read into objects. Malformed text throws XParseError.

#include <memory>
#include <string_view>
#include <vector>

class XDataObject;

class XTextReader {
public:
    // Every top-level object of the body; those of the standard templates go to objects.
    static void readObjects(std::string_view text, std::vector<std::unique_ptr<XDataObject>>& objects);
};
