#pragma once
// A character's game picture as the catalogue holds it, on a Picture.

#include "engine/Picture.h"

#include "core/catalogue/GamePicture.h"

class PictureGamePicture final : public GamePicture {
public:
    bool load(const std::string& path) override { return m_picture.load(path); }
    const Picture& picture() const { return m_picture; }

private:
    Picture m_picture;
};
