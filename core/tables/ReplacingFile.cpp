/*
 * Turns a failed open, write or commit into a thrown Exception carrying the platform file's own
 * error path and number.
 */
#include "core/tables/ReplacingFile.h"

#include "core/settings/Exception.h"

ReplacingFile::ReplacingFile(std::string target, Durability durability)
    : m_file(std::move(target), platform::fs::ReplacingFile::Access::AsTarget, durability) {
    // Throwing here means write and commit can rely on an open file.
    if (!m_file.isOpen()) {
        fail();
    }
}

void ReplacingFile::fail() const {
    throw Exception::fromSystemCode(m_file.errorPath(), m_file.errorNumber());
}

void ReplacingFile::write(std::string_view bytes) {
    if (!m_file.write(bytes)) {
        fail();
    }
}

void ReplacingFile::commit() {
    if (!m_file.commit()) {
        fail();
    }
}
