// The line index against the plain definition of a line, byte by byte, on texts whose line ends,
// CRs and commas fall on and around the 64-byte words the index works in.

#include "core/tables/LineIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The definition: the first CR or LF from pos ends the line; a CR takes the byte after it as its
// LF, a LF without CR stays in the line's text; the end of the text ends the last line.
LineIndex::Line plainLineAt(const std::string& text, std::size_t pos) {
    LineIndex::Line line;
    line.start = pos;
    std::size_t i = pos;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
        line.commas += text[i] == ',' ? 1 : 0;
        ++i;
    }
    if (i == text.size()) {
        line.end = line.next = text.size();
    } else if (text[i] == '\r') {
        line.end = i;
        line.next = i + 1 < text.size() ? i + 2 : text.size();
    } else {
        line.end = line.next = i + 1;
    }
    return line;
}

// Reads the text from pos as a table is read: line after line, past empty lines too (after a
// reset, as a reader would start again there), comparing every line with the definition.
void expectLinesAsDefined(LineIndex& index, const std::string& text, std::size_t pos,
                          const std::string& what) {
    while (pos < text.size()) {
        const LineIndex::Line want = plainLineAt(text, pos);
        const LineIndex::Line got = index.lineAt(text, pos);
        ASSERT_EQ(got.start, want.start) << what << " at " << pos;
        ASSERT_EQ(got.end, want.end) << what << " at " << pos;
        ASSERT_EQ(got.next, want.next) << what << " at " << pos;
        ASSERT_EQ(got.commas, want.commas) << what << " at " << pos;
        if (want.end == want.start) {
            // An empty line ends a table; asked again, the index answers the same line.
            ASSERT_EQ(index.lineAt(text, pos).end, want.end) << what << " at " << pos;
            index.reset();
        }
        pos = want.next;
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

TEST(LineIndex, ReadsLinesAsDefinedAroundTheWordEdges) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty line first", "\r\n\"a\"\r\n"},
        {"no line end", "\"1\",\"2\",\"3\""},
        {"CR at the very end", "\"1\",\"2\"\r"},
        {"LF without CR", "\"1\",\"2\"\n\"3\"\n"},
        {"CR takes a comma as its LF", "\"1\"\r,\"2\",\r\n"},
        {"CR takes a CR as its LF", "a\r\rb\r\n"},
        {"CR as byte 63", std::string(63, 'x') + "\r\n" + "\"a\",\"b\"\r\n"},
        {"CR as byte 62", std::string(62, 'x') + "\r\n" + "\"a\",\"b\"\r\n"},
        {"LF as byte 64", std::string(64, ',') + "\n,,\n"},
        {"lines of 200 bytes", repeated(std::string(99, ',') + std::string(99, 'y') + "\r\n", 5)},
        {"more lines than a batch", repeated("\"7\",\"Bear7.WUB\",\"3\",\"\",\"c\"\r\n", 700)},
        {"text shorter than a word", "a,b\r\nc"},
    };
    for (const auto& [what, text] : cases) {
        LineIndex index;
        expectLinesAsDefined(index, text, 0, what);
    }
}

TEST(LineIndex, ReadsRandomTextsFromAnyPositionAndAfterAChange) {
    std::mt19937 random(20261217);
    const std::string alphabet = "ab,,\"\r\n";
    LineIndex index;
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 300, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        const std::size_t pos = text.empty() ? 0 : random() % text.size();
        // One index for every text, reset between them as a table resets it on every change.
        index.reset();
        expectLinesAsDefined(index, text, pos, "round " + std::to_string(round));
        expectLinesAsDefined(index, text, 0, "round " + std::to_string(round) + " from the start");
    }
}
