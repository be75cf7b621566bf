#pragma once
// A reference to a hidden input of a loaded page, read from the values that came with the click
// being handled (the page is never asked while the program waits).

#include "online/pages/HtmlElementRef.h"

class HtmlInputElementRef : public HtmlElementRef {
public:
    // What the hosts read into: a buffer of maxText + 1 bytes.
    static constexpr int maxText = 999;

    void attach(std::shared_ptr<HtmlElement> element) override;

    // Copies the input's value (UTF-8) into buffer: with maximum -1 all of it and a terminating
    // zero; otherwise at most maximum bytes, never part of a character, a zero after them and
    // one at buffer[maximum] (the buffer holds maximum + 1 bytes). The empty text when no element
    // is held, the click brought no value for it, or maximum is below -1.
    void getText(char* buffer, int maximum) const;

private:
    std::shared_ptr<HtmlElement> m_hidden;
};
