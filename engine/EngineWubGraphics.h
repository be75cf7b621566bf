#pragma once
// The engine's maker of the catalogue's graphic parts, which the application installs with
// WubGraphics::install at start-up.

#include "core/catalogue/WubGraphics.h"

class EngineWubGraphics final : public WubGraphics {
public:
    std::unique_ptr<TypeTextures> makeTextures() override;
    // The textures must come from makeTextures of this maker.
    std::unique_ptr<WubModel> makeModel(const std::string& folder, const std::string& file,
                                        TypeTextures& textures) override;
    std::unique_ptr<GamePicture> makePicture() override;
    void convertPictures(const std::string& folder) override;
};
