#pragma once
// The textures of one folder, shared by reference count between the models of one owner. Names
// compare ignoring case. Holders are handed out as counted references, so a mesh slot that still
// uses one keeps it alive after the manager lets its textures go.

#include "engine/TextureHolder.h"

#include <memory>
#include <string>
#include <vector>

class TextureManager {
public:
    TextureManager() = default;
    explicit TextureManager(const std::string& folder) { setFolder(folder); }
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // A backslash is added to a folder that does not end in a separator.
    void setFolder(const std::string& folder);
    std::string folder() const { return m_folder; }

    // The holder of that name, loading folder + name the first time; none (logged) when the
    // file is missing or does not load. No surface is made here.
    std::shared_ptr<TextureHolder> addTexture(const std::string& name);
    std::shared_ptr<TextureHolder> findTexture(const std::string& name) const;
    std::size_t textureCount() const { return m_holders.size(); }
    std::shared_ptr<TextureHolder> texture(std::size_t i) const { return m_holders[i]; }

    void restoreAll(platform::gfx::Device3D* device);
    void releaseAll();

    // Each model using the manager holds one reference; the last release lets every texture go
    // (the manager itself stays for its owner to delete).
    void addReference() { ++m_referenceCount; }
    void release();
    int referenceCount() const { return m_referenceCount; }

private:
    std::vector<std::shared_ptr<TextureHolder>> m_holders;
    std::string m_folder;
    int m_referenceCount {0};
};
