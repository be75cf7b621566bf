/*
 * Supplies the engine's concrete textures, models and pictures behind the catalogue's abstract
 * interfaces, handing ownership to the caller; models draw on the manager inside the textures
 * passed in.
 */
#include "engine/EngineWubGraphics.h"

#include "engine/GraphicWubModel.h"
#include "engine/JpgFolderConversion.h"
#include "engine/PictureGamePicture.h"
#include "engine/TypeTextureManager.h"

std::unique_ptr<TypeTextures> EngineWubGraphics::makeTextures() {
    return std::make_unique<TypeTextureManager>();
}

std::unique_ptr<WubModel> EngineWubGraphics::makeModel(const std::string& folder, const std::string& file,
                                                       TypeTextures& textures) {
    // The downcast is unchecked, so textures of another class would be undefined behaviour.
    return std::make_unique<GraphicWubModel>(folder, file,
                                             static_cast<TypeTextureManager&>(textures).manager());
}

std::unique_ptr<GamePicture> EngineWubGraphics::makePicture() {
    return std::make_unique<PictureGamePicture>();
}

void EngineWubGraphics::convertPictures(const std::string& folder) {
    // The conversion takes the folder of the path it is given.
    convertJpgFolderToBmp(folder + "/*.JPG");
}
