#pragma once
// A character's game picture ("GamePic.bmp" of its type's folder). The engine supplies the real
// one (a Picture), through which the views reach the bitmap.

#include <string>

class GamePicture {
public:
    GamePicture() = default;
    GamePicture(const GamePicture&) = delete;
    GamePicture& operator=(const GamePicture&) = delete;
    virtual ~GamePicture() = default;

    // True when a bitmap resulted.
    [[nodiscard]] virtual bool load(const std::string& path) = 0;
};
