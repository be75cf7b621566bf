#pragma once
// A few of the demo characters as stickers for the splash picture: their portraits with soft,
// see-through edges (alpha), ready to lay over any background.

#include "platform/gfx/Image.h"

class SplashFriends {
public:
    static constexpr int count = 5;

    // The friend's portrait, size × size; transparent where the portrait shows its background.
    static platform::gfx::Image sticker(int index, int size);
};
