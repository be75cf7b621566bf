/*
 * Turns a parsed X file into a tree of frames and meshes under one root, then draws, measures,
 * scales and animates that tree. load() walks the file's objects in order: frames recurse, meshes
 * go through a MeshBuilder, materials fetch textures from the shared manager, and animation sets
 * tie their tracks to frames found by name. The tree owns the nodes, while the flip-book and the
 * tracks only point into it, so they are dropped before it. The render calls share one pattern:
 * save the device state, draw the plain pass, then the blended one. Without a loaded tree they do
 * nothing.
 */
#include "engine/GraphicObject.h"

#include "engine/CollisionBody.h"
#include "engine/MeshBuilder.h"
#include "engine/SceneMesh.h"
#include "engine/TextureHolder.h"
#include "engine/TextureManager.h"
#include "engine/XFileReader.h"

#include "core/math/Vec3d.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/gfx/Device3D.h"

#include <cstdio>
#include <cstdlib>

using platform::gfx::Device3D;
using platform::gfx::Matrix;
using platform::gfx::RenderState;
using platform::gfx::TransformState;
using platform::gfx::Vec3f;

namespace {

// Four diffuse values, one power, three specular and three emissive: 4 + 1 + 3 + 3 = 11.
constexpr std::size_t materialFloats = 11;
constexpr std::size_t matrixFloats = 16;
// The kinds of key, as the first integer of an AnimationKey object gives them.
constexpr std::uint32_t rotationKeys = 0;
constexpr std::uint32_t scaleKeys = 1;
constexpr std::uint32_t positionKeys = 2;
constexpr std::size_t quaternionValues = 4;
constexpr std::size_t vectorValues = 3;
// A flip-book name carries its frame count in the four characters before its first '.', and
// its extension in its last four characters.
constexpr std::size_t flipbookCountDigits = 4;
constexpr std::size_t flipbookExtensionLength = 4;

// A name exactly nameBufferSize characters long already counts as too long.
bool nameFits(const std::string& name) {
    return name.size() < GraphicObject::nameBufferSize;
}

// Texture names come from downloaded models: one that is absolute, names a drive or climbs with
// ".." could reach any file, so only names inside the model's folder are used.
bool staysInFolder(const std::string& name) {
    // A colon is refused at any position, not just after a drive letter. An empty name passes this
    // test, since name[0] is then the terminating zero.
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) {
        return false;
    }
    // Compares whole path components, so "a..b" passes while "a/../b" fails: the first round sees
    // "a", the second starts at 2 and sees "..". Both kinds of slash separate components, whatever
    // the platform.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0) {
            return false;
        }
        start = stop + 1;
    }
    return true;
}

// An empty name is no texture, not a refused one.
bool refusedName(const std::string& name) {
    if (name.empty() || staysInFolder(name)) {
        return false;
    }
    logError("texture name refused, it leaves the model's folder: " + name);
    return true;
}

// A material's texture is its first child, when that is an object of its own.
const XDataObject* firstChildObject(const XDataObject& parent) {
    return parent.children().empty() ? nullptr : parent.children().front().object.get();
}

// Saves the device state a render call changes and puts it back when the call ends.
class SavedState {
public:
    // Reads the values at once, so it has to be constructed before the first state change of a
    // render call. Only the listed states come back; texture 0 and the world matrix are restored
    // regardless, the view matrix only when withView is set.
    SavedState(Device3D& device, std::initializer_list<RenderState> states, bool withView)
        : m_device(device), m_texture(device.getTexture(0)),
          m_world(device.getTransform(TransformState::World)),
          m_view(device.getTransform(TransformState::View)), m_withView(withView) {
        for (const RenderState state : states) {
            m_states.push_back({state, device.getRenderState(state)});
        }
    }
    // A copy would write the saved values back a second time, at a moment of its own.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() {
        for (const auto& [state, value] : m_states) {
            m_device.setRenderState(state, value);
        }
        m_device.setTransform(TransformState::World, m_world);
        if (m_withView) {
            m_device.setTransform(TransformState::View, m_view);
        }
        m_device.setTexture(0, m_texture);
    }

private:
    Device3D& m_device;
    platform::gfx::Surface* m_texture;
    Matrix m_world;
    Matrix m_view;
    bool m_withView;
    std::vector<std::pair<RenderState, std::uint32_t>> m_states;
};

// Mixes by the source's alpha: at alpha 0.25 a pixel is a quarter new colour and three quarters
// what was there before. Whatever is to show through must therefore be drawn already.
void blendOn(Device3D& device) {
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, platform::gfx::Blend::SrcAlpha);
    device.setRenderState(RenderState::DestBlend, platform::gfx::Blend::InvSrcAlpha);
}

void drawLine(Device3D& device, const Vec3f& a, const Vec3f& b) {
    const platform::gfx::Vertex line[2] = {{a.x, a.y, a.z, 0, 0, 0, 0, 0}, {b.x, b.y, b.z, 0, 0, 0, 0, 0}};
    device.drawPrimitive(platform::gfx::PrimitiveType::LineList, line, 2);
}

} // namespace

GraphicObject::GraphicObject(const std::string& folder, const std::string& fileName, TextureManager& textures)
    : m_textures(textures), m_folder(folder) {
    // m_folder is later joined directly with file names, here and for the alpha bitmaps, so it
    // needs its separator. An empty folder stays empty, because a lone backslash would turn a
    // relative name into a rooted one.
    if (!m_folder.empty() && m_folder.back() != '\\') {
        m_folder += '\\';
    }
    m_path = m_folder + fileName;
    m_textures.addReference();
}

GraphicObject::~GraphicObject() {
    // The flip-book and the tracks point into the tree: they go first.
    m_flipbook.reset();
    m_animationSet.reset();
    m_root.reset();
    // Matches the addReference() of the constructor and comes last, after the tree and the
    // flip-book have let go of their shared texture holders.
    m_textures.release();
}

// Read only while materials are loaded, so it has to be set before load(); a model already in
// memory keeps its textures.
void GraphicObject::setTextureOverride(const std::string& name, bool on) {
    m_textureOverrideName = name;
    m_textureOverride = on;
}

// ---- Loading -------------------------------------------------------------------------------

int GraphicObject::load() {
    // Everything of the earlier model goes with its tree, so nothing points into a deleted one.
    m_flipbook.reset();
    m_animationSet.reset();
    m_root.reset();
    m_animated = false;
    m_flipbookActive = false;
    m_alphaTextures = false;
    m_playing = false;

    XFileReader reader;
    // On failure the earlier model is already gone and the object stays empty, which the drawing
    // and measuring methods accept. The reader's result code is passed on; success is 0.
    if (!reader.readFile(platform::fs::resolvePath(m_path))) {
        logError("GraphicObject::load failed to read " + m_path + ": " + reader.error());
        return static_cast<int>(reader.result());
    }
    // The file may hold several top-level frames and meshes; this extra frame gives them a common
    // parent, on which drawing, scaling and the search for animated frames start.
    m_root = std::make_unique<SceneFrame>();
    m_root->setName(rootName);
    for (const auto& object : reader.objects()) {
        switch (object->type()) {
        case XTemplate::Frame:
            loadFrame(*object, *m_root);
            break;
        case XTemplate::Mesh:
            loadMesh(*object, *m_root);
            break;
        // Tracks are bound to frames already in the tree, so a set relies on its frames coming
        // earlier in the file.
        case XTemplate::AnimationSet:
            loadAnimationSet(*object, *m_root);
            break;
        default:
            break; // top-level materials are used by reference
        }
    }
    return 0;
}

// Skipping a frame skips all below it, as its children are never visited. A child that fails is
// just left out: its result is ignored here and its siblings still load.
bool GraphicObject::loadFrame(const XDataObject& frameData, SceneFrame& parent) {
    if (!nameFits(frameData.name())) {
        logError("GraphicObject: frame skipped, its name is too long: " + frameData.name());
        return false;
    }
    auto frame = std::make_unique<SceneFrame>();
    frame->setName(frameData.name());
    for (const XDataObject::Child& child : frameData.children()) {
        if (!child.object) {
            continue;
        }
        const XDataObject& data = *child.object;
        switch (data.type()) {
        case XTemplate::Frame:
            loadFrame(data, *frame);
            break;
        case XTemplate::Mesh:
            loadMesh(data, *frame);
            break;
        case XTemplate::FrameTransformMatrix:
            // The file lists the matrix row by row: value 6 goes to m[1][2]. With any other number
            // of values the frame keeps the matrix it was created with.
            if (data.floats().size() == matrixFloats) {
                Matrix local;
                for (std::size_t i = 0; i < matrixFloats; ++i) {
                    local.m[i / 4][i % 4] = data.floats()[i];
                }
                frame->setLocalMatrix(local);
            }
            break;
        default:
            break;
        }
    }
    // Attached only when its children are complete; from here on the parent owns the frame.
    parent.addChild(std::move(frame));
    return true;
}

// The geometry goes in first, then materials, normals and texture coordinates in file order, and
// finish() closes the mesh. Only a finished mesh reaches the tree; a failed one is freed on
// return, while the rest of the file still loads.
bool GraphicObject::loadMesh(const XDataObject& meshData, SceneFrame& parent) {
    if (!nameFits(meshData.name())) {
        logError("GraphicObject: mesh skipped, its name is too long: " + meshData.name());
        return false;
    }
    auto mesh = std::make_unique<SceneMesh>();
    mesh->setName(meshData.name());
    MeshBuilder builder(*mesh);
    bool built = builder.setGeometry(meshData);
    // Once the geometry has failed, the condition on built keeps the children from being looked
    // at, so no textures are fetched for that mesh.
    for (std::size_t i = 0; built && i < meshData.children().size(); ++i) {
        const XDataObject* data = meshData.children()[i].object.get();
        if (data == nullptr) {
            continue;
        }
        switch (data->type()) {
        case XTemplate::MeshMaterialList:
            // The list is read twice: the builder takes which face uses which material,
            // loadMaterialList the materials themselves.
            builder.setFaceMaterials(*data);
            loadMaterialList(*data, *mesh);
            break;
        case XTemplate::MeshNormals:
            if (!builder.setFileNormals(*data)) {
                logError("GraphicObject: mesh " + meshData.name() +
                         ": its normals do not match its faces, normals computed instead");
            }
            break;
        case XTemplate::MeshTextureCoords:
            builder.setTextureCoords(*data);
            break;
        default:
            break;
        }
    }
    built = built && builder.finish();
    if (!built) {
        logError("GraphicObject: mesh " + meshData.name() + " not loaded: " + builder.error());
        // A flip-book made for this mesh would point into it.
        if (m_flipbook && m_flipbook->mesh() == mesh.get()) {
            m_flipbook.reset();
            m_flipbookActive = false;
        }
        return false;
    }
    parent.addChild(std::move(mesh));
    return true;
}

// Slots are numbered in list order, which is what the face indices count by. A child that is no
// material takes no number, but a material that loadMaterial turns away still does, so those after
// it keep their places.
void GraphicObject::loadMaterialList(const XDataObject& listData, SceneMesh& mesh) {
    int slot = 0;
    for (const XDataObject::Child& child : listData.children()) {
        const XDataObject* material = child.target();
        if (material != nullptr && material->type() == XTemplate::Material) {
            loadMaterial(*material, mesh, slot++);
        }
    }
}

void GraphicObject::loadMaterial(const XDataObject& materialData, SceneMesh& mesh, int slot) {
    const std::vector<float>& f = materialData.floats();
    if (f.size() != materialFloats) {
        return;
    }
    platform::gfx::Material material;
    material.diffuse = {f[0], f[1], f[2], f[3]};
    // The file's eleven values contain no ambient colour, so the diffuse one serves for both.
    material.ambient = material.diffuse;
    material.power = f[4];
    material.specular = {f[5], f[6], f[7], 1.0f};
    material.emissive = {f[8], f[9], f[10], 0.0f};

    std::string fileName;
    std::shared_ptr<TextureHolder> holder;
    const XDataObject* texture = firstChildObject(materialData);
    if (texture != nullptr && texture->type() == XTemplate::TextureFilename) {
        fileName = texture->string();
        // The override changes only which texture is fetched. The file's own name still decides
        // about '#' and '@' and is the one kept in the slot.
        const std::string& lookUp = m_textureOverride ? m_textureOverrideName : fileName;
        // Both names are checked, even with an override on, because the file's name also goes into
        // the alpha bitmap's path and the flip-book's frame names.
        const bool refused = refusedName(fileName) || (m_textureOverride && refusedName(lookUp));
        if (!refused && !lookUp.empty()) {
            holder = m_textures.addTexture(lookUp);
        }
        m_flipbookActive = false;
        // A leading '#' asks for a separate alpha bitmap: in the folder "models\", "#leaf.bmp"
        // takes its alpha from "models\alpha#leaf.bmp". The flag set here makes renderAt() blend
        // and alpha-test from its first pass on.
        if (!refused && fileName.starts_with('#')) {
            if (holder) {
                m_alphaTextures = true;
                holder->setHasAlpha(true, TextureHolder::ALPHA_FROM_BITMAP, m_folder + "alpha" + fileName);
            } else {
                logError(fileName + " or " + m_textureOverrideName + " not found");
            }
        }
        if (!refused && fileName.starts_with('@')) {
            loadTextureFlipbook(mesh, fileName);
            m_alphaTextures = true;
            m_flipbookActive = true;
        }
    }
    // Valid slots run from 0 to maxMaterials - 1; a material past them is not stored.
    if (slot >= SceneMesh::maxMaterials) {
        return;
    }
    mesh.setSlotMaterial(slot, material);
    mesh.slot(slot).textureName = fileName;
    mesh.slot(slot).texture = holder;
}

void GraphicObject::loadTextureFlipbook(SceneMesh& mesh, const std::string& textureName) {
    // "@fire0012.bmp": prefix "@fire", 12 frames "@fire0000.bmp" .. "@fire0011.bmp".
    const std::string prefix = textureName.substr(0, textureName.find('0'));
    const std::size_t dot = textureName.find('.');
    int frames = 0;
    // The test on dot keeps the subtraction from wrapping below zero. In "@fire0012.bmp" the dot
    // is at 9, so the digits start at 5 and "0012" gives 12. Text that is no number gives 0 and
    // thus a flip-book without keys.
    if (dot != std::string::npos && dot >= flipbookCountDigits) {
        frames = std::atoi(textureName.substr(dot - flipbookCountDigits, flipbookCountDigits).c_str());
    }
    const std::string extension = textureName.size() >= flipbookExtensionLength
                                      ? textureName.substr(textureName.size() - flipbookExtensionLength)
                                      : textureName;
    // The object has a single flip-book, so a later '@' texture replaces the one made before.
    m_flipbook = std::make_unique<TextureFlipbook>(&mesh, &mesh.slot(0));
    for (int k = 0; k < frames; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", k);
        std::string frameName = prefix + number + extension;
        // What stands before the first comma is cut off: "@a,fire0012.bmp" has the prefix
        // "@a,fire", and its frame 3, "@a,fire0003.bmp", is looked up as "fire0003.bmp".
        const std::size_t comma = frameName.find(',');
        if (comma != std::string::npos) {
            frameName = frameName.substr(comma + 1);
        }
        std::shared_ptr<TextureHolder> holder;
        // Checked again after the cut, which can expose a rooted name: "@a,/b" stays in the folder
        // as a whole, but "/b" does not.
        if (!refusedName(frameName)) {
            holder = m_textures.addTexture(frameName);
        }
        if (holder) {
            holder->setHasAlpha(true, TextureHolder::ALPHA_FROM_BITMAP,
                                m_textures.folder() + "alpha" + frameName);
        }
        // A frame without a texture still gets its key, so the frames after it keep their times.
        m_flipbook->addKey({static_cast<std::uint32_t>(k), frameName, holder});
    }
}

void GraphicObject::loadAnimationSet(const XDataObject& setData, SceneFrame& root) {
    // Marked animated only once the set exists: a throw here leaves the object not animated.
    if (!nameFits(setData.name())) {
        // An overlong frame or mesh name only skips that node, but this one ends load() with an
        // exception. What was loaded before it stays in the tree.
        throw Exception(locatedError("GraphicObject", __LINE__, "couldnt get the file data"));
    }
    m_animationSet = std::make_unique<AnimationSet>(setData.name());
    m_animated = true;
    for (const XDataObject::Child& child : setData.children()) {
        if (child.object && child.object->type() == XTemplate::Animation) {
            loadAnimation(*child.object, root, *m_animationSet);
        }
    }
}

// A reference to a frame opens a track, and the keys after it go there. A second reference
// replaces the track along with its keys, and only the last one reaches the set. On a reference
// that cannot be used the whole animation is dropped.
bool GraphicObject::loadAnimation(const XDataObject& animationData, SceneFrame& root, AnimationSet& set) {
    std::unique_ptr<AnimationTrack> track;
    for (const XDataObject::Child& child : animationData.children()) {
        if (child.isReference()) {
            if (child.resolved == nullptr || !nameFits(child.reference)) {
                return false;
            }
            SceneFrame* frame = root.findFrame(child.reference);
            if (frame == nullptr) {
                return false;
            }
            track = std::make_unique<AnimationTrack>(frame);
        } else if (child.object->type() == XTemplate::AnimationKey && track) {
            // A key before the frame reference has no track to go to and is skipped.
            loadAnimationKey(*child.object, *track);
        }
    }
    if (track) {
        set.addTrack(std::move(track));
    }
    return true;
}

// The integers are the kind, the number of keys, then a time and a value count for each key; the
// values of all keys lie end to end in the floats. With {2, 2, 0, 3, 10, 3} two position keys
// arise: time 0 from floats 0 to 2 and time 10 from floats 3 to 5.
void GraphicObject::loadAnimationKey(const XDataObject& keyData, AnimationTrack& track) {
    const std::vector<std::uint32_t>& integers = keyData.integers();
    const std::vector<float>& values = keyData.floats();
    const std::uint32_t type = integers[0];
    std::size_t at = 0;
    for (std::uint32_t k = 0; k < integers[1]; ++k) {
        const std::uint32_t time = integers[2 + 2 * k];
        const std::size_t count = integers[3 + 2 * k];
        const float* v = values.data() + at;
        // Moves on by the stated count even when the key is then left out, otherwise the following
        // keys would read the wrong values.
        at += count;
        // Each key's values are its own: a key with too few for its kind is left out.
        if (type == rotationKeys && count >= quaternionValues) {
            track.addRotationKey(time, Quaternion {v[0], v[1], v[2], v[3]});
        } else if (type == scaleKeys && count >= vectorValues) {
            track.addScaleKey(time, {v[0], v[1], v[2]});
        } else if (type == positionKeys && count >= vectorValues) {
            track.addPositionKey(time, {v[0], v[1], v[2]});
        }
    }
}

// ---- Drawing -------------------------------------------------------------------------------

void GraphicObject::drawGrids(Device3D& device, std::uint32_t flags) {
    const float e = static_cast<float>(gridExtent);
    // Both ends are included, so an extent of 10 gives 21 lines in each direction, the outermost
    // closing the square.
    for (int i = -gridExtent; i <= gridExtent; ++i) {
        const float f = static_cast<float>(i);
        if ((flags & gridXZFlag) != 0) {
            drawLine(device, {f, 0, -e}, {f, 0, e});
            drawLine(device, {-e, 0, f}, {e, 0, f});
        }
        if ((flags & gridXYFlag) != 0) {
            drawLine(device, {f, -e, 0}, {f, e, 0});
            drawLine(device, {-e, f, 0}, {e, f, 0});
        }
    }
}

// Draws with the world and view matrices the device already holds. Opaque parts come first and
// translucent ones second, because blending needs the background to be there.
int GraphicObject::render(Device3D& device, std::uint32_t flags) {
    if (!m_root) {
        return 0;
    }
    const SavedState saved(
        device, {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend}, false);
    device.setRenderState(RenderState::FillMode, (flags & wireframeFlag) != 0 ? platform::gfx::Fill::Wireframe
                                                                              : platform::gfx::Fill::Solid);
    drawGrids(device, flags);
    // The pass bit is cleared here and set below, so its value in the caller's flags has no
    // effect.
    m_root->render(device, flags & ~SceneNode::translucentPass);
    blendOn(device);
    m_root->render(device, flags | SceneNode::translucentPass);
    return 0;
}

// With world and view both identity, the model's coordinates are relative to the camera. The depth
// test is off, so it covers what was drawn before it, and within the model later parts cover
// earlier ones.
int GraphicObject::renderOverlay(Device3D& device, std::uint32_t flags) {
    if (!m_root) {
        return 0;
    }
    const SavedState saved(
        device,
        {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend, RenderState::ZEnable},
        true);
    device.setRenderState(RenderState::ZEnable, 0);
    device.setTransform(TransformState::World, Matrix::identity());
    device.setTransform(TransformState::View, Matrix::identity());
    device.setRenderState(RenderState::FillMode, (flags & wireframeFlag) != 0 ? platform::gfx::Fill::Wireframe
                                                                              : platform::gfx::Fill::Solid);
    drawGrids(device, flags);
    m_root->render(device, flags & ~SceneNode::translucentPass);
    blendOn(device);
    m_root->render(device, flags | SceneNode::translucentPass);
    return 0;
}

int GraphicObject::renderAt(Device3D& device, std::uint32_t flags, const Matrix& world) {
    if (!m_root) {
        return 0;
    }
    const SavedState saved(device,
                           {RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend,
                            RenderState::AlphaTestEnable, RenderState::AlphaFunc, RenderState::AlphaRef},
                           false);
    // Set before the grids and the box are drawn, so that both are placed by the same matrix as
    // the model.
    device.setTransform(TransformState::World, world);
    device.setRenderState(RenderState::FillMode, (flags & wireframeFlag) != 0 ? platform::gfx::Fill::Wireframe
                                                                              : platform::gfx::Fill::Solid);
    drawGrids(device, flags);
    if ((flags & drawBoundingBoxFlag) != 0) {
        drawBoundingBox(device);
    }
    // With alpha textures even the first pass blends, and pixels whose alpha is not above
    // alphaReference are dropped altogether, so they leave no depth either. The alpha test stays
    // on through the second pass.
    if (m_alphaTextures) {
        blendOn(device);
        device.setRenderState(RenderState::AlphaTestEnable, 1);
        device.setRenderState(RenderState::AlphaFunc, platform::gfx::Cmp::Greater);
        device.setRenderState(RenderState::AlphaRef, alphaReference);
    } else {
        // Switched off explicitly, since the caller may have left blending on.
        device.setRenderState(RenderState::AlphaBlendEnable, 0);
    }
    m_root->render(device, flags & ~SceneNode::translucentPass);
    blendOn(device);
    m_root->render(device, flags | SceneNode::translucentPass);
    return 0;
}

// Draws a flat outline, not a box: only x and z of the measured corners are used, all four at one
// fixed height.
void GraphicObject::drawBoundingBox(Device3D& device) {
    Vec3f min;
    Vec3f max;
    getBoundingBox(min, max);
    const float y = boundingBoxHeight;
    const auto corner = [&](float x, float z) {
        return platform::gfx::LVertex {x, y, z, 0, boundingBoxColor, 0, 0, 0};
    };
    const platform::gfx::LVertex lines[4][2] = {{corner(min.x, min.z), corner(max.x, min.z)},
                                                {corner(max.x, min.z), corner(max.x, max.z)},
                                                {corner(min.x, max.z), corner(max.x, max.z)},
                                                {corner(min.x, max.z), corner(min.x, min.z)}};
    for (const auto& line : lines) {
        device.drawPrimitive(platform::gfx::PrimitiveType::LineList, line, 2);
    }
}

// ---- Measuring and animation ---------------------------------------------------------------

void GraphicObject::getBoundingBox(Vec3f& min, Vec3f& max) const {
    // Without a model both corners are left at the origin.
    min = {};
    max = {};
    if (m_root) {
        m_root->boundingBox(Matrix::identity(), min, max);
    }
}

// The body is cleared even when no model is loaded, so no old segments remain. finishShape() has
// to wait until the whole tree has handed in its triangles.
void GraphicObject::buildCollisionBody(CollisionBody& body) const {
    body.clearSegments();
    if (m_root) {
        m_root->collectTriangles(Matrix::identity(), body);
        body.finishShape();
    }
}

// The scale is kept by the root frame, so the next load() discards it with the old tree.
void GraphicObject::setScale(float factor) {
    if (m_root) {
        m_root->setScale(factor);
    }
}

void GraphicObject::setScale(const Vec3d& factors) {
    if (m_root) {
        m_root->setScale(factors);
    }
}

bool GraphicObject::advanceAnimation(float step) {
    if (!m_animated || !m_playing) {
        return m_playing;
    }
    // An active flip-book takes the step in place of the animation set, and it never ends the
    // playing by itself; a set that reaches its end does.
    if (m_flipbookActive && m_flipbook) {
        m_flipbook->advance(step);
    } else if (m_animationSet && m_animationSet->advance(step) == AnimationSet::ended) {
        m_playing = false;
    }
    return m_playing;
}

// Ignored while already playing, so repeated calls don't throw the animation back to the given
// time.
void GraphicObject::startAnimation(float time) {
    if (m_animated && !m_playing && m_animationSet) {
        m_animationSet->setTime(time);
        m_playing = true;
    }
}

// Pauses or resumes without touching the time, unlike startAnimation() and stopAnimation().
void GraphicObject::setAnimationPlaying(bool playing) {
    if (m_animated) {
        m_playing = playing;
    }
}

void GraphicObject::rewindAnimation() {
    // A flip-book has no time of its own: it turns with the steps.
    if (m_animationSet) {
        // The playing flag stays as it is, so a running animation carries on from the start.
        m_animationSet->setTime(0);
    }
}

void GraphicObject::stopAnimation() {
    if (m_animated && m_animationSet) {
        m_animationSet->setTime(0);
        m_playing = false;
    }
}
