/*
 * Chooses the graphic part for an entity from the kind in the request, and builds the model holder
 * for a graphic type. The parts only borrow the holders named in the request, so those must
 * outlive them.
 */
#include "arena_presentation/graphics/GraphicFactory.h"

#include "arena_presentation/graphics/GraphicHolder.h"
#include "arena_presentation/graphics/MGraphic.h"
#include "arena_presentation/graphics/MGraphicReleaseablePod.h"

std::unique_ptr<EntityGraphic> makeGraphic(const GraphicRequest& request) {
    using Kind = GraphicRequest::Kind;
    switch (request.kind) {
    case Kind::ReleaseablePod:
        // For a pod the three holders are, in order, the cover, the base and the opponent's base.
        return std::make_unique<MGraphicReleaseablePod>(request.holder, request.second, request.third,
                                                        request.entity);
    case Kind::LaserBeam:
    case Kind::ShockBeam:
        // The beams draw their own geometry from a texture; until they do, they draw nothing.
        return std::make_unique<MGraphic>(nullptr, request.entity);
    case Kind::Plain:
    case Kind::Bonus:
    case Kind::WeaponDisplay:
        break;
    }
    return std::make_unique<MGraphic>(request.holder, request.entity);
}

// A separator is added only where one is lacking: "Game" with folder "Ship" gives "Game\Ship\". An
// empty game folder stays empty, so the path remains relative instead of starting at the root.
std::unique_ptr<LevelGraphic> makeGraphicHolder(const GraphicTypeInfo& info, const std::string& gameFolder) {
    std::string folder = gameFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    folder += info.folder + "\\";
    return std::make_unique<GraphicHolder>(info.id, folder, info.modelFile, info.cull);
}
