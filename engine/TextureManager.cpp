/*
 * Loads a texture at the first request for its name and hands the same holder to later requests.
 * The lookup uses the name without the folder, so setFolder must come before addTexture, and a
 * later change of folder does not reload names already known. Surfaces are made and dropped for
 * all holders together by restoreAll and releaseAll.
 */
#include "engine/TextureManager.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"

#include <filesystem>

void TextureManager::setFolder(const std::string& folder) {
    m_folder = folder;
    // An empty folder stays empty, so paths are then the bare names.
    if (!m_folder.empty() && m_folder.back() != '\\' && m_folder.back() != '/') {
        m_folder += '\\';
    }
}

std::shared_ptr<TextureHolder> TextureManager::findTexture(const std::string& name) const {
    for (const auto& holder : m_holders) {
        if (platform::fs::equalsIgnoringCase(holder->name(), name)) {
            return holder;
        }
    }
    return nullptr;
}

std::shared_ptr<TextureHolder> TextureManager::addTexture(const std::string& name) {
    if (auto known = findTexture(name)) {
        return known;
    }
    const std::string path = m_folder + name;
    std::error_code error;
    // With an error code the check returns false instead of throwing.
    if (!std::filesystem::is_regular_file(platform::fs::resolvePath(path), error)) {
        logError("In addTexture couldnt find the file to load: " + path);
        return nullptr;
    }
    auto holder = std::make_shared<TextureHolder>(name);
    if (!holder->LoadTextureImage(path)) {
        return nullptr;
    }
    // Listed only once loaded, so a failed name is tried again at the next request.
    m_holders.push_back(holder);
    return holder;
}

void TextureManager::restoreAll(platform::gfx::Device3D* device) {
    for (const auto& holder : m_holders) {
        holder->restoreTexture(device);
    }
}

void TextureManager::releaseAll() {
    for (const auto& holder : m_holders) {
        holder->releaseSurface();
    }
}

void TextureManager::release() {
    if (m_referenceCount == 1) {
        // The folder stays set, so textures can be added again afterwards.
        m_holders.clear();
        m_referenceCount = 0;
    } else if (m_referenceCount > 1) {
        --m_referenceCount;
    }
    // At 0 nobody holds a reference: the count stays 0 rather than going negative, where the
    // next model's last release would never come.
}
