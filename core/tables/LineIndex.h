#pragma once
// The lines of a table's text, found a batch ahead of the reading position: 64 bytes at a time
// are turned into bit masks of their line ends and commas, and each line is read off the masks.

#include <cstddef>
#include <memory>
#include <string>

class LineIndex {
public:
    struct Line {
        std::size_t start {0}; // first byte of the line
        std::size_t end {0};   // one past its text
        std::size_t next {0};  // first byte of the following line
        std::size_t commas {0};
    };

    // Forgets the lines found: to be called whenever the text changes.
    void reset() { m_lineCount = 0; }
    // The raw line at pos (< text.size()): a CR ends it and the byte after it is taken as its LF,
    // a LF without CR ends it too but stays in the text, the end of the text ends the last line.
    const Line& lineAt(const std::string& text, std::size_t pos) {
        if (m_nextLine >= m_lineCount || m_lines[m_nextLine].start != pos) {
            findLines(text, pos);
        }
        return m_lines[m_nextLine++];
    }

private:
    // Finds the lines from pos on, up to a batch of them, the end of the text or an empty line.
    void findLines(const std::string& text, std::size_t pos);

    std::unique_ptr<Line[]> m_lines;
    std::size_t m_lineCount {0};
    std::size_t m_nextLine {0};
};
