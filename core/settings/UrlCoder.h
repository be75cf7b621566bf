#pragma once
// Form coding of the texts that travel in the query part of server addresses. Only a Hebrew
// interface codes them; with any other language both directions hand the text back unchanged.
//
// Text encoding: the program keeps its texts in UTF-8, not in the Windows Hebrew code page, so the
// coder escapes the UTF-8 bytes ("\xD7\x90" for alef gives "%D7%90", two escapes a letter) and the
// stand-in server decodes them back to UTF-8. Wherever a byte test for Hebrew letters (0xE0 and
// up) would have applied, the code looks for the code points U+05D0 to U+05EA instead.

#include <string>

class UrlCoder {
public:
    // The profile's Language value; "HEBREW" in any letter case selects the coding.
    explicit UrlCoder(std::string language);

    // Letters and digits stay, white space becomes "+", every other byte (UTF-8 sequences
    // included) becomes "%" and two upper-case hexadecimal digits.
    std::string encode(const std::string& text) const;
    // "+" becomes a space and "%" with two hexadecimal digits the byte; anything else stays.
    std::string decode(const std::string& text) const;

    bool codes() const { return m_codes; }

private:
    std::string m_language;
    bool m_codes {false};
};
