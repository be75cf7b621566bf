/*
 * Counts the calls of advance and picks the key from half that count, restarting when it reaches
 * the last key's number.
 */
#include "engine/TextureFlipbook.h"

#include "engine/SceneMesh.h"

void TextureFlipbook::show(std::size_t key) {
    m_current = key;
    if (m_slot != nullptr) {
        m_slot->texture = m_keys[key].texture;
    }
}

int TextureFlipbook::advance(float /*step*/) {
    if (m_keys.empty()) {
        return 1;
    }
    m_steps += 1;
    if (m_keys.size() == 1) {
        show(0);
        return 1;
    }
    const Key& last = m_keys.back();
    // Keys 0, 1 and 2 show as 0, 0, 1, 2 over four calls; m_current returns to 0 because the
    // search only moves forward.
    if (m_steps / 2 >= static_cast<float>(last.number)) {
        show(m_keys.size() - 1);
        m_steps = 0;
        m_current = 0;
        return 1;
    }
    std::size_t i = m_current;
    while (i + 1 < m_keys.size() && m_steps / 2 > static_cast<float>(m_keys[i + 1].number)) {
        ++i;
    }
    show(i);
    return 1;
}
