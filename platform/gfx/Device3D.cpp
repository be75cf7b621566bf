/*
 * Emulates a fixed-function 3D device on OpenGL shaders, drawing into an off-screen framebuffer.
 * The setters only record transforms, lights, render states and texture stages. Every drawing call
 * ends in draw, which checks its input and has applyState send the recorded state to GL before the
 * vertices are uploaded. The texture stages and a few render states form a key, and useProgramFor
 * picks or builds the fragment program for that key, with a generic one to fall back on. A device
 * comes from create, and its picture leaves through present or readPixels.
 */
#include "platform/gfx/Device3D.h"

#include "platform/gfx/GlContext.h"
#include "platform/gfx/GlFunctions.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/shaders/Shaders.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace platform::gfx {

namespace {

// One string shared by all devices, because a failed create leaves no device to ask. It is made on
// first use.
std::string& createError() {
    static std::string text;
    return text;
}

// Returns 0 on failure, with the compiler's log in error; on success the caller owns the shader
// and has to delete it. Logs longer than the buffer are cut short by GL, still with a closing
// null.
GLuint compileShader(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Maps a stored blend value to GL's constant. Blend::One and any value not listed give GL_ONE, so
// an odd render state can't pass an invalid enum to glBlendFunc.
GLenum blendFactor(std::uint32_t value) {
    switch (value) {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::SrcColor:
        return GL_SRC_COLOR;
    case Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
        return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// Cmp::Always and unlisted values share the default, so an unknown comparison lets everything
// through.
GLenum compareFunc(std::uint32_t value) {
    switch (value) {
    case Cmp::Never:
        return GL_NEVER;
    case Cmp::Less:
        return GL_LESS;
    case Cmp::Equal:
        return GL_EQUAL;
    case Cmp::LessEqual:
        return GL_LEQUAL;
    case Cmp::Greater:
        return GL_GREATER;
    case Cmp::NotEqual:
        return GL_NOTEQUAL;
    case Cmp::GreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum primitiveMode(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // Reached only by a value outside the enumerators above, such as one cast from an integer.
    return GL_TRIANGLES;
}

// Scales to unit length, so (0, 3, 4) with length 5 becomes (0, 0.6, 0.8). A zero vector gives a
// default Vec3f instead of a division by zero.
Vec3f normalised(const Vec3f& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length};
}

// Only the low four bits name the source of an argument, so one with extra bits set above them,
// such as Texture | 0x10, still counts as reading the texture.
bool usesTexture(std::uint32_t arg1, std::uint32_t arg2) {
    return (arg1 & 15) == TextureArg::Texture || (arg2 & 15) == TextureArg::Texture;
}

} // namespace

// Owns the GL objects of one device. Names start at 0, which GL's delete calls ignore, so a device
// that failed halfway through build can be destroyed like any other.
struct Device3D::Gl {
    // Uniform locations belong to one linked program, so every Program carries its own set and
    // they can't be shared between programs.
    struct Locations {
        GLint layout, worldViewProj, world, normalMatrix, eye, viewport, matDiffuse, matAmbient, matSpecular,
            matEmissive, matPower, ambient, specularEnable, lightCount, lightColor, lightPosition,
            lightDirection, lightAttenuation, lightCone, texture0, texture1, colorStage, alphaStage,
            stagePassThrough, alphaTest, alphaFunc, alphaRef;
    };
    struct Program {
        GLuint id {0};
        Locations loc {};
    };

    // The fragment source linked with the vertex stage; a program id of 0 with the reason in error.
    static Program link(GLuint vertexShader, const std::string& fragmentSource, std::string& error);
    static Locations findUniforms(GLuint program);

    // The program in use and its uniforms.
    GLuint program {0};
    // A copy of the chosen program's locations. Together with the id above it is replaced by
    // useProgramFor, and neither owns anything, so the destructor deletes only generic and the
    // entries of the map.
    Locations loc {};
    GLuint vertexShader {0};
    // The program that reads the texture stages from uniforms, and one for each set-up of the
    // stages met so far, which has only the steps that set-up uses (far less work per pixel).
    Program generic;
    // Entries stay until the device goes, including those with id 0 for a key whose program did
    // not build.
    std::map<FragmentKey, Program> programs;
    GLuint framebuffer {0};
    GLuint colorBuffer {0};
    GLuint depthBuffer {0};
    GLuint vertexBuffer {0};
    GLuint indexBuffer {0};
    // Indexed by the numeric value of Layout, in buildVertexArrays as well as in draw.
    std::array<GLuint, 3> arrays {};
    std::array<GLuint, maxTextureStages> samplers {};

    ~Gl() {
        // Without a context no GL call may be made, so the names are simply dropped.
        if (!GlContext::available()) {
            return;
        }
        glDeleteProgram(generic.id);
        for (const auto& [key, made] : programs) {
            glDeleteProgram(made.id);
        }
        // The vertex shader outlives buildProgram because every later specialised program is
        // linked with it.
        glDeleteShader(vertexShader);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteVertexArrays(static_cast<GLsizei>(arrays.size()), arrays.data());
        glDeleteSamplers(static_cast<GLsizei>(samplers.size()), samplers.data());
    }
};

Device3D::Device3D() {
    static std::atomic<std::uint64_t> lastSerial {0};
    // Increments first, so the first device gets 1 and no two devices share a number, even when
    // made on different threads.
    m_serial = ++lastSerial;
    using RS = RenderState;
    // Writes straight into the array by enumerator value; states not set below keep the value the
    // member was initialised with.
    auto set = [this](RS state, std::uint32_t value) {
        m_renderStates[static_cast<std::size_t>(state)] = value;
    };
    set(RS::ZEnable, 1);
    set(RS::FillMode, Fill::Solid);
    set(RS::ShadeMode, Shade::Gouraud);
    set(RS::ZWriteEnable, 1);
    set(RS::SrcBlend, Blend::One);
    set(RS::DestBlend, Blend::Zero);
    set(RS::CullMode, Cull::CounterClockwise);
    set(RS::ZFunc, Cmp::LessEqual);
    set(RS::AlphaFunc, Cmp::Always);
    // Stage 0 starts by multiplying the texture with the current colour and taking alpha from the
    // texture; later stages start disabled but with the same arguments.
    for (int stage = 0; stage < maxTextureStages; ++stage) {
        auto& s = m_stageStates[static_cast<std::size_t>(stage)];
        s[static_cast<std::size_t>(TextureStageState::ColorOp)] =
            stage == 0 ? TextureOp::Modulate : TextureOp::Disable;
        s[static_cast<std::size_t>(TextureStageState::ColorArg1)] = TextureArg::Texture;
        s[static_cast<std::size_t>(TextureStageState::ColorArg2)] = TextureArg::Current;
        s[static_cast<std::size_t>(TextureStageState::AlphaOp)] =
            stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable;
        s[static_cast<std::size_t>(TextureStageState::AlphaArg1)] = TextureArg::Texture;
        s[static_cast<std::size_t>(TextureStageState::AlphaArg2)] = TextureArg::Current;
        s[static_cast<std::size_t>(TextureStageState::MagFilter)] = TextureFilter::Point;
        s[static_cast<std::size_t>(TextureStageState::MinFilter)] = TextureFilter::Point;
    }
}

Device3D::~Device3D() {
    // The members are destroyed after this body, so the context is asked for here, before Gl's
    // destructor deletes its objects.
    if (m_gl && GlContext::available()) {
        makeCurrent();
    }
}

const std::string& Device3D::lastCreateError() {
    // Refers to the shared string itself, so the next create clears or overwrites the text; copy
    // it to keep it.
    return createError();
}

std::unique_ptr<Device3D> Device3D::create(int width, int height) {
    // Cleared first so that a message from an earlier failure can't be taken for this one's.
    createError().clear();
    if (GlContext::shared() == nullptr) {
        createError() = "no OpenGL context";
        return nullptr;
    }
    std::unique_ptr<Device3D> device(new Device3D);
    // On failure the half-built device is destroyed on return, and its Gl frees whatever had been
    // made.
    if (!device->build(width, height)) {
        return nullptr;
    }
    return device;
}

bool Device3D::makeCurrent() const {
    // Callers test this before touching GL and give up when there is no shared context.
    return GlContext::shared() != nullptr;
}

bool Device3D::build(int width, int height) {
    m_gl = std::make_unique<Gl>();
    // Shaders come first since they set their own error text, and nothing else is worth making
    // without them.
    if (!buildProgram()) {
        return false;
    }
    buildVertexArrays();
    buildSamplers();
    Gl& gl = *m_gl;
    glGenFramebuffers(1, &gl.framebuffer);
    glGenRenderbuffers(1, &gl.colorBuffer);
    glGenRenderbuffers(1, &gl.depthBuffer);
    // resize gives storage to the buffers and attaches them to the framebuffer, so all three names
    // must exist by now.
    if (!resize(width, height)) {
        createError() = "render target could not be made";
        return false;
    }
    return glGetError() == GL_NO_ERROR;
}

bool Device3D::buildProgram() {
    Gl& gl = *m_gl;
    std::string error;
    gl.vertexShader = compileShader(GL_VERTEX_SHADER, shaders::device3DVertex, error);
    if (gl.vertexShader == 0) {
        createError() = error;
        return false;
    }
    // Built up front so that useProgramFor has a working program to fall back on for any key.
    gl.generic = Gl::link(gl.vertexShader, shaders::device3DFragment, error);
    if (gl.generic.id == 0) {
        createError() = error;
        return false;
    }
    gl.program = gl.generic.id;
    gl.loc = gl.generic.loc;
    return true;
}

Device3D::Gl::Program Device3D::Gl::link(GLuint vertexShader, const std::string& fragmentSource,
                                         std::string& error) {
    Program made;
    // On failure compileShader has filled error, and the default Program with id 0 tells the
    // caller.
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource.c_str(), error);
    if (fs == 0) {
        return made;
    }
    made.id = glCreateProgram();
    glAttachShader(made.id, vertexShader);
    glAttachShader(made.id, fs);
    glLinkProgram(made.id);
    // The vertex shader is shared, so it is only detached. The fragment shader is still attached
    // when deleted below, and GL frees it together with the program.
    glDetachShader(made.id, vertexShader);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(made.id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(made.id, sizeof log, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(made.id);
        made.id = 0;
        return made;
    }
    // Locations are fixed by linking, so they can be asked for only after it has succeeded.
    made.loc = findUniforms(made.id);
    return made;
}

Device3D::Gl::Locations Device3D::Gl::findUniforms(GLuint program) {
    // GL gives -1 for a uniform the linked program does not use and ignores values sent to -1.
    // That lets the apply methods set every uniform without asking which program is in use.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    Locations l {};
    l.layout = at("u_layout");
    l.worldViewProj = at("u_worldViewProj");
    l.world = at("u_world");
    l.normalMatrix = at("u_normalMatrix");
    l.eye = at("u_eye");
    l.viewport = at("u_viewport");
    l.matDiffuse = at("u_matDiffuse");
    l.matAmbient = at("u_matAmbient");
    l.matSpecular = at("u_matSpecular");
    l.matEmissive = at("u_matEmissive");
    l.matPower = at("u_matPower");
    l.ambient = at("u_ambient");
    l.specularEnable = at("u_specularEnable");
    l.lightCount = at("u_lightCount");
    l.lightColor = at("u_lightColor");
    l.lightPosition = at("u_lightPosition");
    l.lightDirection = at("u_lightDirection");
    l.lightAttenuation = at("u_lightAttenuation");
    l.lightCone = at("u_lightCone");
    l.texture0 = at("u_texture0");
    l.texture1 = at("u_texture1");
    l.colorStage = at("u_colorStage");
    l.alphaStage = at("u_alphaStage");
    l.stagePassThrough = at("u_stagePassThrough");
    l.alphaTest = at("u_alphaTest");
    l.alphaFunc = at("u_alphaFunc");
    l.alphaRef = at("u_alphaRef");
    return l;
}

// Turns a key into preprocessor lines. The key holds three colour values per stage from 0, three
// alpha values per stage from 6, the pass-through flags from 12, then specular, alpha test and
// alpha function at 14, 15 and 16. For stage 1, COLOR_STAGE1 is read from entries 3 to 5,
// ALPHA_STAGE1 from 9 to 11 and PASS_THROUGH1 from 13. The order must match bindTextureStages, and
// the fixed offsets hold for two stages only.
std::string Device3D::fragmentDefines(const FragmentKey& key) {
    const auto value = [&key](int at) { return std::to_string(key[static_cast<std::size_t>(at)]); };
    const auto ivec3 = [&value](int at) {
        return "ivec3(" + value(at) + ", " + value(at + 1) + ", " + value(at + 2) + ")";
    };
    std::string defines = "#define SPECIALISED 1\n";
    for (int s = 0; s < maxTextureStages; ++s) {
        const std::string n = std::to_string(s);
        defines += "#define COLOR_OP" + n + " " + value(s * 3) + "\n";
        defines += "#define COLOR_STAGE" + n + " " + ivec3(s * 3) + "\n";
        defines += "#define ALPHA_STAGE" + n + " " + ivec3(6 + s * 3) + "\n";
        defines += "#define PASS_THROUGH" + n + " " + value(12 + s) + "\n";
    }
    defines += "#define SPECULAR " + value(14) + "\n";
    defines += "#define ALPHA_TEST " + value(15) + "\n";
    defines += "#define ALPHA_FUNC " + value(16) + "\n";
    return defines;
}

void Device3D::useProgramFor(const FragmentKey& key) {
    Gl& gl = *m_gl;
    // Compilation happens on the first draw with a new key; later draws with that key cost one map
    // lookup.
    auto found = gl.programs.find(key);
    if (found == gl.programs.end()) {
        std::string source = shaders::device3DFragment;
        // GLSL allows only comments and white space ahead of a #version directive, so the defines
        // go in after the first line, not at the very front.
        source.insert(source.find('\n') + 1, fragmentDefines(key));
        std::string error;
        // A set-up that does not build (never expected) keeps to the generic program.
        found = gl.programs.emplace(key, Gl::link(gl.vertexShader, source, error)).first;
    }
    // A failed build stays in the map with id 0, so it is not tried again at each draw.
    const Gl::Program& chosen = found->second.id != 0 ? found->second : gl.generic;
    gl.program = chosen.id;
    gl.loc = chosen.loc;
}

// One vertex array per layout over the shared vertex and index buffers; every layout is 32 bytes
// a vertex.
void Device3D::buildVertexArrays() {
    // The shared 32-byte size is what allows a single stride here and a single size calculation in
    // draw.
    Gl& gl = *m_gl;
    glGenBuffers(1, &gl.vertexBuffer);
    glGenBuffers(1, &gl.indexBuffer);
    glGenVertexArrays(static_cast<GLsizei>(gl.arrays.size()), gl.arrays.data());
    const GLsizei stride = 32;
    auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    for (std::size_t layout = 0; layout < gl.arrays.size(); ++layout) {
        glBindVertexArray(gl.arrays[layout]);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
        // The element buffer binding is stored in the vertex array, so it has to be made for each
        // one. The GL_ARRAY_BUFFER binding is not; glVertexAttribPointer captures it for each
        // attribute instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(4);
        // Two floats at bytes 24 to 31 close every layout, so attribute 4 is set up once for all.
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, offset(24));
        if (layout == static_cast<std::size_t>(Layout::Vertex)) {
            // Three floats of position at bytes 0 to 11 and three of attribute 1 at 12 to 23.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(12));
            // This layout has no colour in its vertices, so attribute 2 stays disabled as an array
            // and GL feeds the constant white instead. The constant belongs to the context, not to
            // the vertex array.
            glVertexAttrib4f(2, 1, 1, 1, 1);
        } else {
            // Colours are 0xAARRGGBB words: bytes B, G, R, A in memory.
            const GLint size = layout == static_cast<std::size_t>(Layout::TLVertex) ? 4 : 3;
            // With four floats the position fills bytes 0 to 15; with three, bytes 12 to 15 are
            // skipped and the colours still start at 16.
            glVertexAttribPointer(0, size, GL_FLOAT, GL_FALSE, stride, offset(0));
            glEnableVertexAttribArray(2);
            // GL_BGRA in place of a component count makes GL swap the bytes into r, g, b, a. It is
            // accepted only with normalised data, which also maps 0 to 255 onto 0 to 1.
            glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(16));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(20));
        }
    }
    // Unbound so that a later element buffer binding elsewhere doesn't change the last layout's
    // vertex array.
    glBindVertexArray(0);
}

void Device3D::buildSamplers() {
    Gl& gl = *m_gl;
    glGenSamplers(static_cast<GLsizei>(gl.samplers.size()), gl.samplers.data());
    // Wrapping is the same for every draw and is set once; the filters follow the stage states and
    // are set in bindStageTexture.
    for (GLuint sampler : gl.samplers) {
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
}

// Gives the same renderbuffers new storage, so the old picture and depth values are lost. The
// viewport also goes back to the whole target with setViewport's default depth range, so a caller
// with its own viewport must set it again.
bool Device3D::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !makeCurrent()) {
        return false;
    }
    Gl& gl = *m_gl;
    m_width = width;
    m_height = height;
    glBindRenderbuffer(GL_RENDERBUFFER, gl.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, gl.depthBuffer);
    // Depth and stencil share one packed buffer, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depthBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    setViewport(0, 0, width, height);
    return complete;
}

void Device3D::setTransform(TransformState state, const Matrix& matrix) {
    // Matrices are stored from state 1 onwards. State 0 wraps round to the largest size_t, so the
    // single bounds check rejects it as well.
    const auto index = static_cast<std::size_t>(state) - 1;
    if (index < m_transforms.size()) {
        m_transforms[index] = matrix;
    }
}

const Matrix& Device3D::getTransform(TransformState state) const {
    const auto index = static_cast<std::size_t>(state) - 1;
    // An out-of-range state reads the last matrix rather than running past the array.
    return m_transforms[std::min(index, m_transforms.size() - 1)];
}

// Only stores the rectangle, with y counted down from the top edge; clear and applyTarget convert
// it to GL's upward y.
void Device3D::setViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    m_viewport = {x, y, width, height, minZ, maxZ};
}

bool Device3D::setLight(int index, const Light& light) {
    if (index < 0 || index >= maxLights) {
        return false;
    }
    // Filling a slot does not switch it on; lightEnable keeps a separate flag, and applyLights
    // skips slots without it.
    m_lights[static_cast<std::size_t>(index)] = light;
    return true;
}

bool Device3D::getLight(int index, Light& light) const {
    if (index < 0 || index >= maxLights) {
        return false;
    }
    light = m_lights[static_cast<std::size_t>(index)];
    return true;
}

bool Device3D::lightEnable(int index, bool enable) {
    if (index < 0 || index >= maxLights) {
        return false;
    }
    m_lightEnabled[static_cast<std::size_t>(index)] = enable;
    return true;
}

bool Device3D::isLightEnabled(int index) const {
    return index >= 0 && index < maxLights && m_lightEnabled[static_cast<std::size_t>(index)];
}

void Device3D::setRenderState(RenderState state, std::uint32_t value) {
    const auto index = static_cast<std::size_t>(state);
    // Unknown states are dropped silently and read back as 0. Values are not checked here; the
    // mapping functions deal with odd ones when drawing.
    if (index < m_renderStates.size()) {
        m_renderStates[index] = value;
    }
}

std::uint32_t Device3D::getRenderState(RenderState state) const {
    const auto index = static_cast<std::size_t>(state);
    return index < m_renderStates.size() ? m_renderStates[index] : 0;
}

void Device3D::setTextureStageState(int stage, TextureStageState state, std::uint32_t value) {
    const auto index = static_cast<std::size_t>(state);
    if (stage >= 0 && stage < maxTextureStages && index < m_stageStates[0].size()) {
        m_stageStates[static_cast<std::size_t>(stage)][index] = value;
    }
}

std::uint32_t Device3D::getTextureStageState(int stage, TextureStageState state) const {
    const auto index = static_cast<std::size_t>(state);
    if (stage < 0 || stage >= maxTextureStages || index >= m_stageStates[0].size()) {
        return 0;
    }
    return m_stageStates[static_cast<std::size_t>(stage)][index];
}

void Device3D::setTexture(int stage, Surface* surface) {
    if (stage >= 0 && stage < maxTextureStages) {
        // The surface is first used at the next draw, when bindStageTexture restores or binds it,
        // so it must still be alive then. Null leaves the stage without a texture.
        m_textures[static_cast<std::size_t>(stage)] = surface;
    }
}

Surface* Device3D::getTexture(int stage) const {
    return stage >= 0 && stage < maxTextureStages ? m_textures[static_cast<std::size_t>(stage)] : nullptr;
}

bool Device3D::clear(std::uint32_t flags, Argb color, float z) {
    if (!makeCurrent()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_gl->framebuffer);
    // glClear ignores the viewport but obeys the scissor box, so the box confines clearing to the
    // viewport.
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom. On a target 480 high, a viewport at y 100 with height 200
    // starts at 480 - 100 - 200 = 180.
    glScissor(m_viewport.x, m_height - m_viewport.y - m_viewport.height, m_viewport.width, m_viewport.height);
    GLbitfield mask = 0;
    if ((flags & clearTarget) != 0) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Splits the 0xAARRGGBB word into fractions: 0xFF804020 gives red 128/255, green 64/255,
        // blue 32/255 and alpha 1.
        glClearColor(static_cast<float>((color >> 16) & 255) / 255.0f,
                     static_cast<float>((color >> 8) & 255) / 255.0f,
                     static_cast<float>(color & 255) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & clearZBuffer) != 0) {
        // glClear obeys the depth mask, which a draw with ZWriteEnable off leaves closed, so it is
        // opened first.
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    // Left on, the scissor box would also cut later draws and the blit in present.
    glDisable(GL_SCISSOR_TEST);
    return glGetError() == GL_NO_ERROR;
}

// The flag only keeps beginScene and endScene paired; draw and clear do not look at it.
bool Device3D::beginScene() {
    if (m_inScene) {
        return false;
    }
    m_inScene = true;
    return true;
}

bool Device3D::endScene() {
    if (!m_inScene) {
        return false;
    }
    m_inScene = false;
    if (makeCurrent()) {
        // Hands the queued commands to the driver without waiting for them to finish.
        glFlush();
    }
    return true;
}

// Sends all recorded state again for each draw, so nothing depends on what GL was left with. The
// order matters: binding the stages yields the key that chooses the program, and glUniform calls
// act on the program in use, so they follow glUseProgram.
void Device3D::applyState(Layout layout) {
    applyTarget();
    applyDepthStates();
    applyBlendStates();
    applyRasterStates();
    useProgramFor(bindTextureStages());
    glUseProgram(m_gl->program);
    glUniform1i(m_gl->loc.layout, static_cast<GLint>(layout));
    applyTransforms();
    applyMaterial();
    // Only this layout feeds attribute 1, the normal that lighting needs; the other two bring
    // their own colours.
    if (layout == Layout::Vertex) {
        applyLights();
    }
    applyTextureStages();
    applyAlphaTest();
}

void Device3D::applyTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_gl->framebuffer);
    // The same turn from top-down to bottom-up y as in clear, so both cover the same rectangle.
    glViewport(m_viewport.x, m_height - m_viewport.y - m_viewport.height, m_viewport.width,
               m_viewport.height);
    glDepthRange(m_viewport.minZ, m_viewport.maxZ);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Device3D::applyDepthStates() {
    if (getRenderState(RenderState::ZEnable) != 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(compareFunc(getRenderState(RenderState::ZFunc)));
        glDepthMask(getRenderState(RenderState::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    } else {
        // With the test off GL writes no depth either, so the depth mask needs no change.
        glDisable(GL_DEPTH_TEST);
    }
    const std::uint32_t bias = getRenderState(RenderState::ZBias);
    if (bias != 0) {
        // A larger bias draws nearer: pull the depth towards the viewer by whole depth steps.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        // The factor of 0 leaves the slope out, so a bias of 3 moves the depth by three of the
        // smallest steps, whatever the triangle's angle.
        glPolygonOffset(0.0f, -static_cast<float>(bias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
}

void Device3D::applyBlendStates() {
    if (getRenderState(RenderState::AlphaBlendEnable) != 0) {
        glEnable(GL_BLEND);
        // One pair of factors serves colour and alpha alike.
        glBlendFunc(blendFactor(getRenderState(RenderState::SrcBlend)),
                    blendFactor(getRenderState(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
}

void Device3D::applyRasterStates() {
    const std::uint32_t fill = getRenderState(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point       ? GL_POINT
                                     : fill == Fill::Wireframe ? GL_LINE
                                                               : GL_FILL);
    // The image GL draws is the one on the screen, so a winding keeps its sense: counter-clockwise
    // triangles are GL's front faces.
    const std::uint32_t cull = getRenderState(RenderState::CullMode);
    if (cull == Cull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // The state names the winding to drop. Clockwise removes GL's back faces, and any other
        // value that isn't None removes the counter-clockwise front faces.
        glCullFace(cull == Cull::Clockwise ? GL_BACK : GL_FRONT);
    }
    if (getRenderState(RenderState::DitherEnable) != 0) {
        glEnable(GL_DITHER);
    } else {
        glDisable(GL_DITHER);
    }
}

// The matrices, the eye and the viewport the vertex stage needs (the program is in use).
void Device3D::applyTransforms() {
    const auto& l = m_gl->loc;
    const Matrix& world = getTransform(TransformState::World);
    const Matrix& view = getTransform(TransformState::View);
    const Matrix& projection = getTransform(TransformState::Projection);
    // Matrices are written for row vectors, so the world transform comes first in the product.
    // They are sent untransposed: GL reads each stored row as a column, which gives the shader the
    // form for column vectors.
    const Matrix wvp = world * view * projection;
    glUniformMatrix4fv(l.worldViewProj, 1, GL_FALSE, &wvp.m[0][0]);
    glUniformMatrix4fv(l.world, 1, GL_FALSE, &world.m[0][0]);
    // Normals go through the inverse transpose of the world matrix's upper 3×3.
    const Matrix inverseWorld = world.inverse();
    float normalMatrix[9];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Swapping the indices transposes during the copy. A world matrix that doubles x gives
            // 0.5 for the normal's x, which keeps normals at right angles to the stretched
            // surface.
            normalMatrix[r * 3 + c] = inverseWorld.m[c][r];
        }
    }
    glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, normalMatrix);
    const Matrix inverseView = view.inverse();
    // The eye is the view space origin taken back to world space, which is the translation row of
    // the inverse. A view that moves the world by (0, 0, 5) puts the eye at (0, 0, -5).
    glUniform3f(l.eye, inverseView.m[3][0], inverseView.m[3][1], inverseView.m[3][2]);
    // The size is raised to at least 1, so an empty viewport never reaches the shader as 0.
    glUniform4f(l.viewport, static_cast<float>(m_viewport.x), static_cast<float>(m_viewport.y),
                static_cast<float>(std::max(m_viewport.width, 1)),
                static_cast<float>(std::max(m_viewport.height, 1)));
}

void Device3D::applyMaterial() {
    const auto& l = m_gl->loc;
    glUniform4f(l.matDiffuse, m_material.diffuse.r, m_material.diffuse.g, m_material.diffuse.b,
                m_material.diffuse.a);
    glUniform4f(l.matAmbient, m_material.ambient.r, m_material.ambient.g, m_material.ambient.b,
                m_material.ambient.a);
    glUniform4f(l.matSpecular, m_material.specular.r, m_material.specular.g, m_material.specular.b,
                m_material.specular.a);
    glUniform4f(l.matEmissive, m_material.emissive.r, m_material.emissive.g, m_material.emissive.b,
                m_material.emissive.a);
    glUniform1f(l.matPower, m_material.power);
    // The ambient colour is a packed word like the one in clear, but its top eight bits are not
    // used.
    glUniform3f(l.ambient, static_cast<float>((m_ambient >> 16) & 255) / 255.0f,
                static_cast<float>((m_ambient >> 8) & 255) / 255.0f,
                static_cast<float>(m_ambient & 255) / 255.0f);
    glUniform1i(l.specularEnable, getRenderState(RenderState::SpecularEnable) != 0 ? 1 : 0);
}

// The enabled lights, packed in slot order into the program's arrays.
void Device3D::applyLights() {
    // Spare fourth components carry the scalars: type with position, range with direction, falloff
    // with attenuation. With slots 0 and 3 enabled, their lights land at array places 0 and 1 and
    // the count is 2.
    const auto& l = m_gl->loc;
    std::vector<float> color, position, direction, attenuation, cone;
    int count = 0;
    for (int i = 0; i < maxLights; ++i) {
        if (!m_lightEnabled[static_cast<std::size_t>(i)]) {
            continue;
        }
        const Light& light = m_lights[static_cast<std::size_t>(i)];
        // The stored direction need not have unit length, as it is normalised again for every
        // draw.
        const Vec3f dir = normalised(light.direction);
        color.insert(color.end(), {light.color.r, light.color.g, light.color.b, light.color.a});
        position.insert(position.end(), {light.position.x, light.position.y, light.position.z,
                                         static_cast<float>(light.type)});
        direction.insert(direction.end(), {dir.x, dir.y, dir.z, light.range});
        attenuation.insert(attenuation.end(),
                           {light.attenuation0, light.attenuation1, light.attenuation2, light.falloff});
        // theta and phi are full angles in radians, halved to measure from the axis. A theta of
        // 1.0 becomes cos(0.5), about 0.878, which can be compared with a dot product directly.
        cone.insert(cone.end(), {std::cos(light.theta / 2.0f), std::cos(light.phi / 2.0f)});
        ++count;
    }
    glUniform1i(l.lightCount, count);
    if (count > 0) {
        // GL reads count times four floats from each array, and count times two from cone, so
        // every enabled light must add to all five vectors.
        glUniform4fv(l.lightColor, count, color.data());
        glUniform4fv(l.lightPosition, count, position.data());
        glUniform4fv(l.lightDirection, count, direction.data());
        glUniform4fv(l.lightAttenuation, count, attenuation.data());
        glUniform2fv(l.lightCone, count, cone.data());
    }
}

// Binds the textures while building the key, because the pass-through flags depend on whether a
// texture could really be bound. fragmentDefines relies on the positions used here.
Device3D::FragmentKey Device3D::bindTextureStages() {
    FragmentKey key {};
    for (int s = 0; s < maxTextureStages; ++s) {
        auto st = [this, s](TextureStageState state) { return getTextureStageState(s, state); };
        const auto at = static_cast<std::size_t>(s * 3);
        key[at] = static_cast<int>(st(TextureStageState::ColorOp));
        key[at + 1] = static_cast<int>(st(TextureStageState::ColorArg1));
        key[at + 2] = static_cast<int>(st(TextureStageState::ColorArg2));
        key[6 + at] = static_cast<int>(st(TextureStageState::AlphaOp));
        key[6 + at + 1] = static_cast<int>(st(TextureStageState::AlphaArg1));
        key[6 + at + 2] = static_cast<int>(st(TextureStageState::AlphaArg2));
        const bool bound = bindStageTexture(s);
        // A stage that reads a texture it does not have passes the colour and alpha on unchanged,
        // so untextured materials draw in their own colour and alpha.
        key[12 + static_cast<std::size_t>(s)] =
            !bound && (usesTexture(st(TextureStageState::ColorArg1), st(TextureStageState::ColorArg2)) ||
                       usesTexture(st(TextureStageState::AlphaArg1), st(TextureStageState::AlphaArg2)))
                ? 1
                : 0;
    }
    // Returns to unit 0, so texture calls made elsewhere don't land on the last stage's unit.
    glActiveTexture(GL_TEXTURE0);
    key[14] = getRenderState(RenderState::SpecularEnable) != 0 ? 1 : 0;
    key[15] = getRenderState(RenderState::AlphaTestEnable) != 0 ? 1 : 0;
    key[16] = static_cast<int>(getRenderState(RenderState::AlphaFunc));
    // Kept for applyTextureStages, which runs after the program has been chosen.
    m_stageKey = key;
    return key;
}

// The stages as the generic program reads them; a program made for the set-up has them built in.
void Device3D::applyTextureStages() {
    const auto& l = m_gl->loc;
    // Sampler uniforms hold texture unit numbers, and bindStageTexture puts stage n on unit n.
    glUniform1i(l.texture0, 0);
    glUniform1i(l.texture1, 1);
    // Sends two groups of three from entry 0, two more from entry 6, and the two flags from entry
    // 12, all straight out of the key's int array.
    glUniform3iv(l.colorStage, 2, m_stageKey.data());
    glUniform3iv(l.alphaStage, 2, m_stageKey.data() + 6);
    glUniform1iv(l.stagePassThrough, 2, m_stageKey.data() + 12);
}

// Binds the stage's texture (none when it has none) and its sampler with the stage's filters;
// true when a texture is bound.
bool Device3D::bindStageTexture(int stage) {
    auto st = [this, stage](TextureStageState state) { return getTextureStageState(stage, state); };
    Surface* surface = m_textures[static_cast<std::size_t>(stage)];
    if (surface != nullptr && !surface->hasTexture()) {
        // One that cannot be restored draws untextured, as below.
        static_cast<void>(surface->restore());
    }
    // Asked again after the restore attempt, so this check alone decides the outcome and restore's
    // own result can be ignored.
    const bool bound = surface != nullptr && surface->hasTexture();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, bound ? surface->textureId() : 0);
    const GLuint sampler = m_gl->samplers[static_cast<std::size_t>(stage)];
    // Set at every draw because the filter states may have changed. A bound sampler overrides the
    // texture's own settings, and neither filter used here reads mipmaps.
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        st(TextureStageState::MagFilter) == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        st(TextureStageState::MinFilter) == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    glBindSampler(static_cast<GLuint>(stage), sampler);
    return bound;
}

void Device3D::applyAlphaTest() {
    const auto& l = m_gl->loc;
    glUniform1i(l.alphaTest, getRenderState(RenderState::AlphaTestEnable) != 0 ? 1 : 0);
    // Sends the raw Cmp value, not GL's constant, since the fragment shader does the comparison.
    glUniform1i(l.alphaFunc, static_cast<GLint>(getRenderState(RenderState::AlphaFunc)));
    // The reference value is not part of the key, so changing it does not call for another
    // program.
    glUniform1i(l.alphaRef, static_cast<GLint>(getRenderState(RenderState::AlphaRef)));
}

bool Device3D::draw(Layout layout, PrimitiveType type, const void* vertices, int vertexCount,
                    const std::uint16_t* indices, int indexCount) {
    // All input is checked before any state is touched, so a refused call leaves GL as it was.
    if (vertices == nullptr || vertexCount <= 0 || !makeCurrent()) {
        return false;
    }
    if (indices != nullptr) {
        if (indexCount <= 0) {
            return false;
        }
        for (int i = 0; i < indexCount; ++i) {
            // With 4 vertices only indices 0 to 3 pass; a larger one would make GL read beyond the
            // uploaded buffer.
            if (indices[i] >= vertexCount) {
                return false;
            }
        }
    }
    applyState(layout);
    Gl& gl = *m_gl;
    // Must come before the index upload, because the element buffer target refers to the buffer
    // stored in the bound vertex array.
    glBindVertexArray(gl.arrays[static_cast<std::size_t>(layout)]);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    // Each draw replaces the whole buffer store, so the driver can keep the old data for draws
    // still under way. 100 vertices take 3200 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * 32, vertices, GL_STREAM_DRAW);
    if (indices != nullptr) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * 2, indices,
                     GL_STREAM_DRAW);
        // The null pointer means offset 0 in the bound index buffer. The count is of indices, not
        // of primitives.
        glDrawElements(primitiveMode(type), indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(primitiveMode(type), 0, vertexCount);
    }
    glBindVertexArray(0);
    // GL holds an error until it is read, so the result covers the state calls as well as the draw
    // itself.
    return glGetError() == GL_NO_ERROR;
}

// The vertex type of each overload selects the layout, so a vertex struct and its offsets in
// buildVertexArrays must change together.
bool Device3D::drawPrimitive(PrimitiveType type, const Vertex* vertices, int count) {
    return draw(Layout::Vertex, type, vertices, count, nullptr, 0);
}

bool Device3D::drawPrimitive(PrimitiveType type, const LVertex* vertices, int count) {
    return draw(Layout::LVertex, type, vertices, count, nullptr, 0);
}

bool Device3D::drawPrimitive(PrimitiveType type, const TLVertex* vertices, int count) {
    return draw(Layout::TLVertex, type, vertices, count, nullptr, 0);
}

bool Device3D::drawIndexedPrimitive(PrimitiveType type, const Vertex* vertices, int vertexCount,
                                    const std::uint16_t* indices, int indexCount) {
    // Null has to be refused here, since draw takes it to mean a draw without indices.
    return indices != nullptr && draw(Layout::Vertex, type, vertices, vertexCount, indices, indexCount);
}

bool Device3D::drawIndexedPrimitive(PrimitiveType type, const LVertex* vertices, int vertexCount,
                                    const std::uint16_t* indices, int indexCount) {
    return indices != nullptr && draw(Layout::LVertex, type, vertices, vertexCount, indices, indexCount);
}

bool Device3D::drawIndexedPrimitive(PrimitiveType type, const TLVertex* vertices, int vertexCount,
                                    const std::uint16_t* indices, int indexCount) {
    return indices != nullptr && draw(Layout::TLVertex, type, vertices, vertexCount, indices, indexCount);
}

Image Device3D::readPixels() const {
    // Without a context the image comes back at the target's size, with no pixels copied into it.
    Image image(m_width, m_height);
    if (!makeCurrent() || image.empty()) {
        return image;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->framebuffer);
    // Rows of four-byte pixels always meet this alignment, so GL adds no padding and the stride
    // below is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
                                   4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(m_width) * 4;
    for (int y = 0; y < m_height; ++y) {
        // GL delivers the bottom row first, so the rows are turned over: at height 480, image row
        // 0 comes from row 479.
        std::copy_n(rows.data() + static_cast<std::size_t>(m_height - 1 - y) * stride, stride,
                    image.pixel(0, y));
    }
    return image;
}

bool Device3D::present(int windowWidth, int windowHeight) {
    if (!m_presentHook || !makeCurrent()) {
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the whole target over the window area from its origin. Sizes may differ, and
    // GL_NEAREST then repeats or drops pixels without blending them.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Puts the device's framebuffer back for both reading and drawing before the hook is called.
    glBindFramebuffer(GL_FRAMEBUFFER, m_gl->framebuffer);
    // Runs once the picture has been copied to the default framebuffer; present refuses to work
    // without a hook.
    m_presentHook();
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform::gfx
