// Writes the demo installation's skin folders, its dialog, download and sign-up dialog pictures,
// the character tree's pictures and the character card, and beside the Skin folder the splash
// picture, the arena game's load screen and the pictures of its lobby's page.
// Usage: make_demo_skin <bold font.ttf> <installation>/Skin

#include "tools/content/ArenaLoadScreen.h"
#include "tools/content/ArenaLobbyPictures.h"
#include "tools/content/DemoDialogSkin.h"
#include "tools/content/DemoDownloadSkin.h"
#include "tools/content/DemoRegistrationSkin.h"
#include "tools/content/DemoSkin.h"
#include "tools/content/DemoSplash.h"
#include "tools/content/DemoTreeSkin.h"
#include "tools/content/DemoWubCard.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.ttf> <skin folder>\n", argv[0]);
        return 2;
    }
    try {
        DemoSkin::write(argv[2], argv[1]);
        DemoDialogSkin::write(argv[2], argv[1]);
        DemoDownloadSkin::write(argv[2], argv[1]);
        DemoRegistrationSkin::write(argv[2], argv[1]);
        DemoTreeSkin::write(argv[2], argv[1]);
        DemoWubCard::write(argv[2], argv[1]);
        const std::filesystem::path installation = (std::filesystem::path(argv[2]) / "..").lexically_normal();
        DemoSplash::write(installation, argv[1]);
        ArenaLoadScreen::write(installation, argv[1]);
        ArenaLobbyPictures::write(installation, argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_skin: %s\n", error.what());
        return 1;
    }
    return 0;
}
