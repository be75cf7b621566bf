#include "online/pages/HtmlInputElementRef.h"

#include "online/pages/HtmlElement.h"

#include <algorithm>
#include <cstring>

void HtmlInputElementRef::attach(std::shared_ptr<HtmlElement> element) {
    HtmlElementRef::attach(std::move(element));
    if (HtmlElementRef::element()) {
        m_hidden = HtmlElementRef::element();
    }
}

void HtmlInputElementRef::getText(char* buffer, int maximum) const {
    if (buffer == nullptr) {
        return;
    }
    const auto value = m_hidden ? m_hidden->hiddenValue() : std::nullopt;
    if (maximum < -1 || !value) {
        buffer[0] = '\0';
        if (maximum > 0) {
            buffer[maximum] = '\0';
        }
        return;
    }
    const std::string& text = *value;
    std::size_t length = text.size();
    if (maximum >= 0 && length > static_cast<std::size_t>(maximum)) {
        length = static_cast<std::size_t>(maximum);
        // Back off over continuation bytes, so that the character cut in two goes whole.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    if (maximum >= 0) {
        buffer[maximum] = '\0';
    }
}
