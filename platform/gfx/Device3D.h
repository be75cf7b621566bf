#pragma once
// The 3D device every drawing Part goes through: the operations of an immediate-mode device
// (row-vector transforms, material, 32 light slots, render and texture-stage states, three
// vertex layouts, indexed and plain primitives, clear, present), done by one OpenGL 3.3 shader
// program that reproduces the fixed-function lighting and texture-stage model. It renders into
// its own colour and depth buffers, which present() copies to the current window.

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::gfx {

class Surface;

class Device3D {
public:
    static constexpr int maxLights = 32;
    static constexpr int maxTextureStages = 2;

    // A device of width × height pixels on the process's GL context; none when there is no
    // context or the program cannot be built (the reason in lastCreateError()).
    static std::unique_ptr<Device3D> create(int width, int height);
    static const std::string& lastCreateError();
    Device3D(const Device3D&) = delete;
    Device3D& operator=(const Device3D&) = delete;
    ~Device3D();

    // New buffers of the new size (contents undefined); the viewport becomes the whole target.
    [[nodiscard]] bool resize(int width, int height);
    // A number of this device alone, never given to another device of the process: whoever made
    // surfaces on a device tells a re-created one from it, even at the same address.
    std::uint64_t serial() const { return m_serial; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setTransform(TransformState state, const Matrix& matrix);
    const Matrix& getTransform(TransformState state) const;

    // Pixels of the render target (y down) and the depth range.
    void setViewport(int x, int y, int width, int height, float minZ = 0.0f, float maxZ = 1.0f);

    void setMaterial(const Material& material) { m_material = material; }
    const Material& getMaterial() const { return m_material; }
    void setAmbient(Argb ambient) { m_ambient = ambient; }
    Argb getAmbient() const { return m_ambient; }

    // Slots 0 .. maxLights - 1; false for any other index.
    bool setLight(int index, const Light& light);
    bool getLight(int index, Light& light) const;
    bool lightEnable(int index, bool enable);
    bool isLightEnabled(int index) const;

    void setRenderState(RenderState state, std::uint32_t value);
    std::uint32_t getRenderState(RenderState state) const;
    // Stages 0 and 1; other stages are ignored (and read as 0).
    void setTextureStageState(int stage, TextureStageState state, std::uint32_t value);
    std::uint32_t getTextureStageState(int stage, TextureStageState state) const;
    // Not owned; a surface without a texture is restored on first use.
    void setTexture(int stage, Surface* surface);
    Surface* getTexture(int stage) const;

    // Clears the viewport: colour (clearTarget) and/or depth (clearZBuffer).
    bool clear(std::uint32_t flags, Argb color, float z);
    [[nodiscard]] bool beginScene();
    bool endScene();
    bool inScene() const { return m_inScene; }

    bool drawPrimitive(PrimitiveType type, const Vertex* vertices, int count);
    bool drawPrimitive(PrimitiveType type, const LVertex* vertices, int count);
    bool drawPrimitive(PrimitiveType type, const TLVertex* vertices, int count);
    // Every index must be below vertexCount, else nothing is drawn and the answer is false.
    bool drawIndexedPrimitive(PrimitiveType type, const Vertex* vertices, int vertexCount,
                              const std::uint16_t* indices, int indexCount);
    bool drawIndexedPrimitive(PrimitiveType type, const LVertex* vertices, int vertexCount,
                              const std::uint16_t* indices, int indexCount);
    bool drawIndexedPrimitive(PrimitiveType type, const TLVertex* vertices, int vertexCount,
                              const std::uint16_t* indices, int indexCount);

    // The render target, top row first.
    Image readPixels() const;
    // The window side of present: called with the current drawable's framebuffer bound after the
    // target was copied there (a canvas swaps its buffers). Without one, present() does nothing.
    void setPresentHook(std::function<void()> hook) { m_presentHook = std::move(hook); }
    [[nodiscard]] bool present(int windowWidth, int windowHeight);

private:
    struct Gl;
    enum class Layout { Vertex = 0, LVertex = 1, TLVertex = 2 };

    Device3D();
    [[nodiscard]] bool build(int width, int height);
    // What the fragment stage does: both texture stages' colour and alpha operations and
    // arguments, their pass-through flags, specular, the alpha test and its function.
    using FragmentKey = std::array<int, 17>;

    [[nodiscard]] bool buildProgram();
    // The macros that build the key's set-up into the fragment source.
    static std::string fragmentDefines(const FragmentKey& key);
    // Makes the program of that key the one to draw with (building it the first time).
    void useProgramFor(const FragmentKey& key);
    // Binds both stages' textures and answers the key of the stages as they are now.
    FragmentKey bindTextureStages();
    void buildVertexArrays();
    void buildSamplers();
    bool makeCurrent() const;
    // What a draw needs, one step per kind of state: the target, the fixed-function switches,
    // then the program's uniforms.
    void applyState(Layout layout);
    void applyTarget();
    void applyDepthStates();
    void applyBlendStates();
    void applyRasterStates();
    void applyTransforms();
    void applyMaterial();
    void applyLights();
    void applyTextureStages();
    bool bindStageTexture(int stage);
    void applyAlphaTest();
    bool draw(Layout layout, PrimitiveType type, const void* vertices, int vertexCount,
              const std::uint16_t* indices, int indexCount);

    std::uint64_t m_serial {0};
    int m_width {0};
    int m_height {0};
    std::array<Matrix, 3> m_transforms {};
    struct Viewport {
        int x {0}, y {0}, width {0}, height {0};
        float minZ {0.0f}, maxZ {1.0f};
    } m_viewport;
    Material m_material {};
    Argb m_ambient {0};
    std::array<Light, maxLights> m_lights {};
    std::array<bool, maxLights> m_lightEnabled {};
    std::array<std::uint32_t, 64> m_renderStates {};
    std::array<std::array<std::uint32_t, 32>, maxTextureStages> m_stageStates {};
    std::array<Surface*, maxTextureStages> m_textures {};
    bool m_inScene {false};
    std::function<void()> m_presentHook;
    FragmentKey m_stageKey {};
    std::unique_ptr<Gl> m_gl;
};

} // namespace platform::gfx
