#pragma once
// The binary encoding of .x files ("bin ", and "bzip" once inflated), with 32- or 64-bit floats:
// the body after the 16-byte header read into objects. Malformed data throws XParseError.

#include <memory>
#include <string_view>
#include <vector>

class XDataObject;

class XBinaryReader {
public:
    // Every top-level object of the body; those of the standard templates go to objects.
    static void readObjects(std::string_view bytes, bool doubles,
                            std::vector<std::unique_ptr<XDataObject>>& objects);
};
