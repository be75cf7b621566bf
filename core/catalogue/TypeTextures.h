#pragma once
// The textures of one character type's folder, shared by the models of its characters. The
// engine supplies the real store (a TextureManager).

#include <string>

class TypeTextures {
public:
    TypeTextures() = default;
    TypeTextures(const TypeTextures&) = delete;
    TypeTextures& operator=(const TypeTextures&) = delete;
    virtual ~TypeTextures() = default;

    virtual void setFolder(const std::string& folder) = 0;
};
