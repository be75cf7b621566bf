/*
 * Checks that Album::longPictureName puts LONG before the last dot of the file name, or at the
 * very end when the only dot belongs to a folder, as in some.folder/entrance.
 */
#include "hub/album/Album.h"

#include <gtest/gtest.h>

namespace {

TEST(AlbumEntrance, TheLongPictureHasLongBeforeItsExtension) {
    const struct {
        const char* picture;
        const char* longPicture;
    } cases[] = {
        {"Quorvana_entrance.jpg", "Quorvana_entranceLONG.jpg"},
        {"C:\\Dedu\\Quorvana_entrance.jpg", "C:\\Dedu\\Quorvana_entranceLONG.jpg"},
        {"some.folder/entrance", "some.folder/entranceLONG"},
        {"entrance.big.jpg", "entrance.bigLONG.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Album::longPictureName(c.picture), c.longPicture) << c.picture;
    }
}

} // namespace
