#pragma once
// A character type's textures as the catalogue holds them, on a TextureManager that the models of
// its characters share.

#include "engine/TextureManager.h"

#include "core/catalogue/TypeTextures.h"

class TypeTextureManager final : public TypeTextures {
public:
    void setFolder(const std::string& folder) override { m_manager.setFolder(folder); }
    TextureManager& manager() { return m_manager; }

private:
    TextureManager m_manager;
};
