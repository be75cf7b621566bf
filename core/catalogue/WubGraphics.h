#pragma once
// Makes the graphic parts of the catalogue (type textures, character models, game pictures).
// The application installs the engine's maker at start-up; without one, characters have no model
// or picture and everything else works.

#include "core/catalogue/GamePicture.h"
#include "core/catalogue/TypeTextures.h"
#include "core/catalogue/WubModel.h"

#include <memory>
#include <string>

class WubGraphics {
public:
    WubGraphics() = default;
    WubGraphics(const WubGraphics&) = delete;
    WubGraphics& operator=(const WubGraphics&) = delete;
    virtual ~WubGraphics() = default;

    virtual std::unique_ptr<TypeTextures> makeTextures() = 0;
    // A model of folder + file sharing the given textures (made by makeTextures); not loaded yet.
    virtual std::unique_ptr<WubModel> makeModel(const std::string& folder, const std::string& file,
                                                TypeTextures& textures) = 0;
    virtual std::unique_ptr<GamePicture> makePicture() = 0;
    // Writes a BMP beside every JPG picture of the folder (the installer's unpacked package).
    // Without the engine there is nothing to draw them, so the default does nothing.
    virtual void convertPictures(const std::string& folder) { (void)folder; }

    // The one maker of the process, replacing any earlier one (none: nullptr).
    static void install(std::unique_ptr<WubGraphics> graphics);
    static WubGraphics* installed();
};
