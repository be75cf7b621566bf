/*
 * Turns an effect's text into a ParticleEffectDefinition. readParticleEffect loads the whole file,
 * cuts it into keys and the text after them, and hands each pair to applyParticleEffectValue,
 * which finds the key in tables of member pointers and parses the value by the field's type. A
 * value that does not parse leaves its field as it was, and unknown keys are passed over. When a
 * key occurs twice, the later value that parses wins.
 */
#include "arena_presentation/particles/ParticleEffectDefinition.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <sstream>
#include <string_view>

namespace {

// The numbers are written with a dot whatever the user's locale.
std::istringstream valueStream(const std::string& value) {
    std::istringstream in(value);
    in.imbue(std::locale::classic());
    return in;
}

// Reads into a local first, because a failed extraction also writes to its target; this way the
// field keeps its earlier value. "12.7" gives 12, since reading stops at the dot.
void readInt(const std::string& value, int& out) {
    auto in = valueStream(value);
    int read = 0;
    if (in >> read) {
        out = read;
    }
}

// Flags are written as numbers: 0 clears, another integer sets, and a word such as "true" does not
// parse and changes nothing.
void readFlag(const std::string& value, bool& out) {
    int read = 0;
    auto in = valueStream(value);
    if (in >> read) {
        out = read != 0;
    }
}

void readFloat(const std::string& value, float& out) {
    auto in = valueStream(value);
    float read = 0;
    if (in >> read) {
        out = read;
    }
}

void readVector(const std::string& value, Vec3d& out) {
    auto in = valueStream(value);
    // Components are read at float precision and widened into the vector's doubles.
    float x = 0;
    float y = 0;
    float z = 0;
    // Components are taken as far as they read, as a scanned line would fill them.
    if (in >> x) {
        out.x = x;
        if (in >> y) {
            out.y = y;
            if (in >> z) {
                out.z = z;
            }
        }
    }
}

// Takes the first word only, so a texture name cannot contain a space, and the carriage return of
// a CRLF line is not kept.
void readName(const std::string& value, std::string& out) {
    auto in = valueStream(value);
    std::string read;
    if (in >> read) {
        out = read.substr(0, ParticleEffectDefinition::maxTextureName);
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

bool applyParticleEffectValue(ParticleEffectDefinition& d, const std::string& key, const std::string& value) {
    using D = ParticleEffectDefinition;
    // Each table pairs a key with a pointer to the member it sets, so a further key of the same
    // type needs only a new row.
    struct IntKey {
        std::string_view name;
        int D::*field;
    };
    struct FloatKey {
        std::string_view name;
        float D::*field;
    };
    struct FlagKey {
        std::string_view name;
        bool D::*field;
    };
    struct VectorKey {
        std::string_view name;
        Vec3d D::*field;
    };
    static constexpr IntKey ints[] = {{"INITIAL_PARTICLES", &D::INITIAL_PARTICLES},
                                      {"MAX_PARTICLES", &D::MAX_PARTICLES},
                                      {"SYSTEM_LIFE", &D::SYSTEM_LIFE},
                                      {"PARTICLE_LIFE", &D::PARTICLE_LIFE},
                                      {"LINE_SPRITE_ON", &D::LINE_SPRITE_ON}};
    static constexpr FloatKey floats[] = {{"ADD_FREQ", &D::ADD_FREQ},
                                          {"START_DELAY", &D::START_DELAY},
                                          {"SPIN_ACCELERATION", &D::SPIN_ACCELERATION},
                                          {"LIGHT_RANGE", &D::LIGHT_RANGE},
                                          {"LIGHT_BRIGHTNESS", &D::LIGHT_BRIGHTNESS},
                                          {"SIZ_POS_MIN", &D::SIZ_POS_MIN},
                                          {"SIZ_POS_MAX", &D::SIZ_POS_MAX},
                                          {"SIZ_VEL_MIN", &D::SIZ_VEL_MIN},
                                          {"SIZ_VEL_MAX", &D::SIZ_VEL_MAX},
                                          {"SIZ_ACC_MIN", &D::SIZ_ACC_MIN},
                                          {"SIZ_ACC_MAX", &D::SIZ_ACC_MAX}};
    static constexpr FlagKey flags[] = {{"RAND_2D_ANGLE_ON", &D::RAND_2D_ANGLE_ON},
                                        {"SPHERE_RESTRICT_ON", &D::SPHERE_RESTRICT_ON},
                                        {"TRACKING_MOVES_PARTICLES", &D::TRACKING_MOVES_PARTICLES},
                                        {"GROUND_REBOUND_ON", &D::GROUND_REBOUND_ON},
                                        {"USE_LIGHT", &D::USE_LIGHT}};
    static constexpr VectorKey vectors[] = {
        {"SYSTEM_POSPLUS", &D::SYSTEM_POSPLUS}, {"POS_POS_MIN", &D::POS_POS_MIN},
        {"POS_POS_MAX", &D::POS_POS_MAX},       {"POS_VEL_MIN", &D::POS_VEL_MIN},
        {"POS_VEL_MAX", &D::POS_VEL_MAX},       {"POS_ACC_MIN", &D::POS_ACC_MIN},
        {"POS_ACC_MAX", &D::POS_ACC_MAX},       {"COL_POS_MIN", &D::COL_POS_MIN},
        {"COL_POS_MAX", &D::COL_POS_MAX},       {"COL_VEL_MIN", &D::COL_VEL_MIN},
        {"COL_VEL_MAX", &D::COL_VEL_MAX},       {"COL_ACC_MIN", &D::COL_ACC_MIN},
        {"COL_ACC_MAX", &D::COL_ACC_MAX}};

    for (const IntKey& k : ints) {
        if (key == k.name) {
            readInt(value, d.*k.field);
            // The cap is applied as the value is read: 1000 is stored as 256. A negative count
            // passes here and is raised to 0 by ParticleSystem::start.
            if (k.field == &D::MAX_PARTICLES) {
                d.MAX_PARTICLES = std::min(d.MAX_PARTICLES, D::maxParticles);
            }
            // True means that the key is known, even when its value did not parse.
            return true;
        }
    }
    for (const FloatKey& k : floats) {
        if (key == k.name) {
            readFloat(value, d.*k.field);
            return true;
        }
    }
    for (const FlagKey& k : flags) {
        if (key == k.name) {
            readFlag(value, d.*k.field);
            return true;
        }
    }
    for (const VectorKey& k : vectors) {
        if (key == k.name) {
            readVector(value, d.*k.field);
            return true;
        }
    }
    if (key == "TEXTURE") {
        readName(value, d.TEXTURE);
        return true;
    }
    return false;
}

ParticleEffectDefinition readParticleEffect(const std::string& path) {
    ParticleEffectDefinition definition;
    // Binary mode can leave carriage returns in the text; isSpace and the value streams treat them
    // as white space.
    std::ifstream file(platform::fs::resolvePath(path), std::ios::binary);
    if (!file) {
        return definition;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && isSpace(text[at])) {
            ++at;
        }
    };
    // The rest of the line, its break included; npos when the file ends first.
    const auto restOfLine = [&]() -> std::size_t {
        const std::size_t end = text.find('\n', at);
        return end == std::string::npos ? std::string::npos : end + 1;
    };
    while (true) {
        skipSpace();
        if (at >= text.size()) {
            break;
        }
        std::size_t end = at;
        // The key runs up to white space, so a space is needed before "=": "SYSTEM_LIFE=120" is
        // one word and matches no key.
        while (end < text.size() && !isSpace(text[end])) {
            ++end;
        }
        // The key has at least one character, because skipSpace stopped on a non-space one; key[0]
        // below relies on this.
        const std::string key = text.substr(at, end - at);
        at = end;
        if (key[0] == '/' || key[0] == ';') {
            const std::size_t next = restOfLine();
            if (next == std::string::npos) {
                break;
            }
            at = next;
            continue;
        }
        // This also crosses line breaks, so a key alone on its line takes its value from the next
        // line that is not blank.
        skipSpace();
        if (at < text.size() && text[at] == '=') {
            ++at;
        }
        const std::size_t next = restOfLine();
        if (next == std::string::npos) {
            break; // a last line without its break is never applied
        }
        // For "SYSTEM_LIFE = 120" the value is " 120" with its line break; the parsers skip the
        // leading space.
        applyParticleEffectValue(definition, key, text.substr(at, next - at));
        at = next;
    }
    // Set for a file that could be opened, even if none of its lines applied;
    // ParticleSystem::start refuses a definition without it.
    definition.loaded = true;
    return definition;
}
