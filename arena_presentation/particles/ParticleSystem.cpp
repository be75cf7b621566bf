/*
 * Runs one particle effect in a reusable slot: start copies the definition and emits the first
 * burst, step turns elapsed real time into simulation steps, and render draws squares turned to
 * the viewer and updates the effect's light. The live particles are the first m_count entries of
 * m_particles, in no lasting order. stop only ends emission; simulate calls end once the last
 * particle has died, and end gives back the light and frees the slot. Both simulate and render
 * first move the effect to the entity it follows.
 */
#include "arena_presentation/particles/ParticleSystem.h"

#include "arena/parts/EntityMotion.h"
#include "arena/world/Entity.h"
#include "arena_presentation/particles/ParticleClock.h"
#include "arena_presentation/particles/ParticleShared.h"
#include "core/runtime/Clock.h"
#include "engine/TextureHolder.h"
#include "engine/TextureManager.h"
#include "platform/Random.h"
#include "platform/gfx/Device3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using platform::gfx::LVertex;

constexpr double pi = 3.14159265358979323846;
constexpr float footprintHeight = 2.0f;

// A value from a to b, both ends included; no random number is drawn when they are equal.
double between(platform::RandomStream& random, double a, double b) {
    if (a == b) {
        return a;
    }
    return a + (b - a) * random.next() / platform::randomMax;
}

float between(platform::RandomStream& random, float a, float b) {
    if (a == b) {
        return a;
    }
    return a + (b - a) * static_cast<float>(random.next()) / static_cast<float>(platform::randomMax);
}

Vec3d between(platform::RandomStream& random, const Vec3d& a, const Vec3d& b) {
    // Each component is drawn by itself, so the result can lie anywhere in the box between a and
    // b, not just on the line joining them.
    const double x = between(random, a.x, b.x);
    const double y = between(random, a.y, b.y);
    const double z = between(random, a.z, b.z);
    return {x, y, z};
}

// Cuts off the fraction, then clamps: 254.9 gives 254, -0.5 gives 0 and 300 gives 255. Colours may
// drift outside the range as they change.
int colourByte(double component) {
    return std::clamp(static_cast<int>(component), 0, 255);
}

// v rotated about the unit axis by the angle (Rodrigues).
Vec3d rotated(const Vec3d& v, const Vec3d& axis, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // At 90 degrees c is 0 and s is 1, so a v at right angles to the axis becomes axis x v.
    return v.scale(c).add(axis.cross(v).scale(s)).add(axis.scale(axis.dot(v) * (1 - c)));
}

LVertex vertex(const Vec3d& p, platform::gfx::Argb colour, float u, float v) {
    return {static_cast<float>(p.x),
            static_cast<float>(p.y),
            static_cast<float>(p.z),
            0,
            colour,
            0xFF000000U,
            u,
            v};
}

} // namespace

ParticleSystem::ParticleSystem(ParticleShared& shared) : m_shared(shared) {
    // Two triangles per particle need 6 vertices, so 256 * 6 = 1536; reserving them once spares
    // drawParticles from growing the buffer.
    m_vertices.reserve(static_cast<std::size_t>(ParticleEffectDefinition::maxParticles) * 6);
}

void ParticleSystem::start(int effectId, const Vec3d& startPosition, Entity* follow,
                           const ParticleEffectDefinition& definition) {
    // The slot stays free, so a later spawn can take it.
    if (!definition.loaded) {
        return;
    }
    // A copy, because the running system changes its light slot and USE_LIGHT while the manager's
    // definition must stay as read.
    m_definition = definition;
    m_definition.effectId = effectId;
    m_definition.lightSlot = -1;
    // The file gives the box relative to the effect; adding the start point gives the world
    // coordinates emit draws from.
    m_boxMin = definition.POS_POS_MIN.add(startPosition);
    m_boxMax = definition.POS_POS_MAX.add(startPosition);
    m_centre = startPosition.add(definition.SYSTEM_POSPLUS);
    m_texture = m_shared.textures != nullptr ? m_shared.textures->findTexture(definition.TEXTURE) : nullptr;
    m_follow = follow;
    // m_follow is a raw pointer and does not keep the entity alive; this token tells
    // followedPosition whether it may still be used.
    m_followAlive = follow != nullptr ? follow->lifeToken() : std::weak_ptr<const void>();
    m_maxParticles = std::clamp(definition.MAX_PARTICLES, 0, ParticleEffectDefinition::maxParticles);
    m_systemLife = definition.SYSTEM_LIFE;
    m_free = false;
    m_footprint.fill(m_centre);

    m_count = 0;
    // With MAX_PARTICLES 100 and INITIAL_PARTICLES 30, 70 particles are emitted at once; with
    // INITIAL_PARTICLES 0 there is no burst. The box, centre and capacity must be set before this,
    // since emit reads them.
    if (definition.INITIAL_PARTICLES >= 1) {
        // The burst is the capacity less the number the file gives.
        for (int i = 0; i < definition.MAX_PARTICLES - definition.INITIAL_PARTICLES; ++i) {
            emit();
        }
    }
    m_renderCount = 0;
    m_emitAccumulator = 0;
    // A negative backlog holds back the first step until enough time has been added to lift it
    // above 1.
    m_backlog = -definition.START_DELAY / stepsPerSecond;
    // Counting starts now, so the time the slot lay free is not simulated.
    m_lastCounter = m_shared.clock != nullptr ? m_shared.clock->counter() : 0;
    m_lastDrawn = false;

    if (definition.USE_LIGHT && definition.LIGHT_RANGE > 0) {
        m_definition.lightSlot = m_shared.takeLight();
    }
    // Without a light, because none was asked for or all are taken, the effect still runs.
    if (m_definition.lightSlot < 0) {
        m_definition.USE_LIGHT = false;
    }
}

void ParticleSystem::emit() {
    if (m_count >= m_maxParticles) {
        return;
    }
    const ParticleEffectDefinition& d = m_definition;
    // The entry may still hold a dead particle, so each value that simulate and the drawing use is
    // set afresh below.
    Particle& p = m_particles[static_cast<std::size_t>(m_count)];
    p.life = d.PARTICLE_LIFE;
    platform::RandomStream& random = m_shared.random;
    p.position = between(random, m_boxMin, m_boxMax);
    p.velocity = between(random, d.POS_VEL_MIN, d.POS_VEL_MAX);
    p.acceleration = between(random, d.POS_ACC_MIN, d.POS_ACC_MAX);
    p.colour = between(random, d.COL_POS_MIN, d.COL_POS_MAX);
    p.colourVelocity = between(random, d.COL_VEL_MIN, d.COL_VEL_MAX);
    p.colourAcceleration = between(random, d.COL_ACC_MIN, d.COL_ACC_MAX);
    p.size = between(random, d.SIZ_POS_MIN, d.SIZ_POS_MAX);
    p.sizeVelocity = between(random, d.SIZ_VEL_MIN, d.SIZ_VEL_MAX);
    p.sizeAcceleration = between(random, d.SIZ_ACC_MIN, d.SIZ_ACC_MAX);
    p.angle = d.RAND_2D_ANGLE_ON ? between(random, 0.0f, 360.0f) : 0.0f;
    // Moves the particle along its direction from the centre onto a sphere whose radius is half
    // the box's diagonal: a box from (-3, -4, 0) to (3, 4, 0) gives 5. A particle exactly on the
    // centre has no direction and stays there.
    if (d.SPHERE_RESTRICT_ON) {
        const Vec3d out = p.position.subtract(m_centre);
        const double distance = out.length();
        if (distance != 0) {
            const double radius = 0.5 * d.POS_POS_MAX.subtract(d.POS_POS_MIN).length();
            p.position = m_centre.add(out.scale(radius / distance));
        }
    }
    ++m_count;
}

void ParticleSystem::step() {
    if (m_free) {
        return;
    }
    // Without a clock no time passes: the difference below is 0, and the frequency of 1 keeps the
    // division valid.
    const std::int64_t now = m_shared.clock != nullptr ? m_shared.clock->counter() : m_lastCounter;
    const std::int64_t frequency = m_shared.clock != nullptr ? m_shared.clock->frequency() : 1;
    m_backlog += static_cast<double>(now - m_lastCounter) * stepsPerSecond / static_cast<double>(frequency);
    m_lastCounter = now;
    // After a long pause the surplus time is dropped, which bounds the steps run in one call.
    m_backlog = std::min(m_backlog, maxBacklog);
    // A backlog of 2.5 runs two steps and carries 0.5 over to the next call; exactly 1 still
    // waits.
    while (m_backlog > 1.0) {
        simulate();
        m_backlog -= 1.0;
        // simulate may have ended the effect, and a freed slot must not be stepped further.
        if (m_free) {
            return;
        }
    }
}

bool ParticleSystem::followedPosition(Vec3d& position) {
    if (m_follow == nullptr) {
        return false;
    }
    if (m_followAlive.expired()) {
        // Removed without the world telling us: follow nothing rather than a freed entity.
        m_follow = nullptr;
        return false;
    }
    if (m_follow->motion() == nullptr) {
        return false;
    }
    // The entity is asked for its place at game time, although the effect itself steps on the
    // real-time counter.
    position = m_follow->motion()->position(theClock().time());
    return true;
}

void ParticleSystem::simulate() {
    Vec3d followed;
    if (followedPosition(followed)) {
        moveTo(followed);
    }
    const ParticleEffectDefinition& d = m_definition;
    const double spin = d.SPIN_ACCELERATION;
    for (int i = 0; i < m_count; ++i) {
        Particle& p = m_particles[static_cast<std::size_t>(i)];
        // Velocity changes before position, so acceleration counts within the same step: velocity
        // 2 with acceleration 1 moves the particle by 3. Colour and size follow the same order.
        p.velocity = p.velocity.add(p.acceleration);
        p.position = p.position.add(p.velocity);
        p.colourVelocity = p.colourVelocity.add(p.colourAcceleration);
        p.colour = p.colour.add(p.colourVelocity);
        p.sizeVelocity += p.sizeAcceleration;
        p.size += p.sizeVelocity;
        p.life -= 1;
        // Swirls particles about the vertical line through the centre: the push is at right angles
        // to the horizontal offset and grows with it. An offset of 2 along x with spin 0.1 changes
        // velocity.z by -0.2, which moves the particle from the next step on.
        if (spin != 0) {
            p.velocity.x += spin * (p.position.z - m_centre.z);
            p.velocity.z -= spin * (p.position.x - m_centre.x);
        }
        // Mirrors a falling particle at height 0 without loss: y -0.5 becomes 0.5. One already
        // rising is left alone, or it would be sent down again.
        if (d.GROUND_REBOUND_ON && p.position.y < 0 && p.velocity.y < 0) {
            p.position.y = -p.position.y;
            p.velocity.y = -p.velocity.y;
        }
    }
    // The last particle fills the gap of a dead one, and the same index is tested again because
    // the moved one may be dead too. Lives 0, 5, 0 shrink to the single 5.
    for (int i = 0; i < m_count;) {
        if (m_particles[static_cast<std::size_t>(i)].life <= 0) {
            m_particles[static_cast<std::size_t>(i)] = m_particles[static_cast<std::size_t>(m_count - 1)];
            --m_count;
        } else {
            ++i;
        }
    }
    // The system life counts the emitting steps left; a negative one is not counted down and emits
    // until stop sets it to 0.
    if (m_systemLife != 0) {
        // Fractions carry over: with ADD_FREQ 0.4 the sum goes 0.4, 0.8, 1.2, so the third step
        // emits one particle and keeps 0.2.
        m_emitAccumulator += d.ADD_FREQ;
        while (m_emitAccumulator >= 1.0f) {
            m_emitAccumulator -= 1.0f;
            emit();
        }
        if (m_systemLife > 0) {
            --m_systemLife;
        }
    } else if (m_count <= 0) {
        end();
    }
}

void ParticleSystem::end() {
    if (m_definition.lightSlot >= 0) {
        // The window's light is overwritten by one of range 0; otherwise the last one sent would
        // stay lit after the effect.
        if (m_shared.addLight) {
            m_shared.addLight(ParticleShared::firstLightSlot + m_definition.lightSlot, "no light",
                              Vec3d(1000, 1000, 1000), Vec3d(), true, 0.0);
        }
        m_shared.freeLight(m_definition.lightSlot);
        m_definition.lightSlot = -1;
    }
    m_follow = nullptr;
    m_followAlive.reset();
    m_texture.reset();
    m_free = true;
}

void ParticleSystem::stop(bool dropFollow) {
    m_systemLife = 0;
    if (dropFollow) {
        m_follow = nullptr;
        m_followAlive.reset();
    }
}

bool ParticleSystem::follows(const Entity& entity) const {
    return m_follow == &entity;
}

// The emission box and centre follow to the new point, so new particles start there; living ones
// come along only with TRACKING_MOVES_PARTICLES and are otherwise left behind as a trail.
void ParticleSystem::moveTo(const Vec3d& point) {
    const Vec3d delta = point.subtract(m_centre);
    if (delta.x == 0 && delta.y == 0 && delta.z == 0) {
        return;
    }
    if (m_definition.TRACKING_MOVES_PARTICLES) {
        for (int i = 0; i < m_count; ++i) {
            Particle& p = m_particles[static_cast<std::size_t>(i)];
            p.position = p.position.add(delta);
        }
        // The corners are shifted too, because they are rebuilt only at every third render.
        for (Vec3d& corner : m_footprint) {
            corner = corner.add(delta);
        }
    }
    m_boxMin = m_boxMin.add(delta);
    m_boxMax = m_boxMax.add(delta);
    m_centre = point;
}

// Spans a rectangle over x and z around the centre and a sample of the particles, indices 0, 4, 8
// and so on. The corners run around it in order, which drawFootprint needs for its edges.
void ParticleSystem::rebuildFootprint() {
    m_footprint.fill(m_centre);
    for (int i = 0; i < m_count; i += 4) {
        const Particle& p = m_particles[static_cast<std::size_t>(i)];
        // Particles that would not be seen do not widen the area.
        if (p.size <= 0 || (p.colour.x <= 0 && p.colour.y <= 0 && p.colour.z <= 0)) {
            continue;
        }
        m_footprint[0].x = std::min(m_footprint[0].x, p.position.x);
        m_footprint[0].z = std::min(m_footprint[0].z, p.position.z);
        m_footprint[1].x = std::max(m_footprint[1].x, p.position.x);
        m_footprint[1].z = std::min(m_footprint[1].z, p.position.z);
        m_footprint[2].x = std::max(m_footprint[2].x, p.position.x);
        m_footprint[2].z = std::max(m_footprint[2].z, p.position.z);
        m_footprint[3].x = std::min(m_footprint[3].x, p.position.x);
        m_footprint[3].z = std::max(m_footprint[3].z, p.position.z);
    }
}

bool ParticleSystem::inView(const ParticleCamera& camera) const {
    const Vec3d flat(camera.direction.x, 0, camera.direction.z);
    if (flat.lengthSquared() == 0) {
        return true; // looking straight down or up: no direction to test against
    }
    const Vec3d c = flat.normalized();
    double best = -9999.9;
    for (const Vec3d& corner : m_footprint) {
        const Vec3d towards = corner.subtract(camera.position);
        if (towards.lengthSquared() == 0) {
            return true; // the camera stands on the corner
        }
        const Vec3d w = towards.normalized();
        // Both vectors have length 1 and c has no y, so this is the cosine of the angle between
        // them: 1 straight ahead, 0 at right angles, -1 behind.
        const double cosine = c.x * w.x + c.z * w.z;
        best = std::max(best, cosine);
        if (cosine > viewCosine) {
            break;
        }
    }
    return static_cast<float>(best) > viewCosine;
}

void ParticleSystem::render(platform::gfx::Device3D& device, const ParticleCamera& camera) {
    if (m_free) {
        return;
    }
    ++m_renderCount;
    Vec3d followed;
    if (followedPosition(followed)) {
        moveTo(followed);
    }
    // Until the third render after start, the view test uses the single point that start filled
    // in.
    if (m_renderCount % 3 == 0) {
        rebuildFootprint();
    }
    m_lastDrawn = inView(camera);
    if (m_lastDrawn) {
        if (!m_shared.texturesRestored && m_shared.textures != nullptr) {
            m_shared.textures->restoreAll(&device);
            // The flag is shared, so the other systems of this manager skip the restore.
            m_shared.texturesRestored = true;
        }
        drawParticles(device, camera);
    }
    // Runs for an effect out of view as well, since its light may fall on things that are in view.
    updateLight();
}

void ParticleSystem::drawParticles(platform::gfx::Device3D& device, const ParticleCamera& camera) {
    device.setTexture(0, m_texture ? m_texture->surface() : nullptr);
    const bool lineSprite = m_definition.LINE_SPRITE_ON != 0;
    const bool turn = m_definition.RAND_2D_ANGLE_ON;
    // The square's half sides at a point: up and right as the viewer sees them there.
    const auto axes = [&](const Vec3d& at, float angle, float size, Vec3d& up, Vec3d& right) {
        const Vec3d v = at.subtract(camera.position).normalized();
        up = camera.up;
        // At right angles to the line of sight, so the square turns to the viewer: up (0, 1, 0)
        // and v (0, 0, 1) give (1, 0, 0).
        right = up.cross(v).normalized();
        if (turn) {
            const double radians = angle * pi / 180.0;
            up = rotated(up, v, radians);
            right = rotated(right, v, radians);
        }
        up = up.scale(size);
        right = right.scale(size);
    };
    m_vertices.clear();
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[static_cast<std::size_t>(i)];
        if (p.size <= 0) {
            continue;
        }
        const int r = colourByte(p.colour.x);
        const int g = colourByte(p.colour.y);
        const int b = colourByte(p.colour.z);
        // Black adds nothing under the manager's additive blending, so the square can be left out.
        if (r == 0 && g == 0 && b == 0) {
            continue;
        }
        // Packs the channels below a full alpha: 255, 128, 0 gives 0xFFFF8000.
        const platform::gfx::Argb colour = 0xFF000000U | (static_cast<std::uint32_t>(r) << 16) |
                                           (static_cast<std::uint32_t>(g) << 8) |
                                           static_cast<std::uint32_t>(b);
        Vec3d up;
        Vec3d right;
        axes(p.position, p.angle, p.size, up, right);
        const LVertex q0 = vertex(p.position.add(up).subtract(right), colour, 0, 0);
        const LVertex q1 = vertex(p.position.add(up).add(right), colour, 1, 0);
        LVertex q2;
        LVertex q3;
        // The lower edge sits at the effect's centre, which stretches the picture into a streak
        // from there to the particle. The centre needs its own axes because the viewer sees it in
        // another direction.
        if (lineSprite) {
            Vec3d centreUp;
            Vec3d centreRight;
            axes(m_centre, p.angle, p.size, centreUp, centreRight);
            q2 = vertex(m_centre.subtract(centreUp).subtract(centreRight), colour, 0, 1);
            q3 = vertex(m_centre.subtract(centreUp).add(centreRight), colour, 1, 1);
        } else {
            q2 = vertex(p.position.subtract(up).subtract(right), colour, 0, 1);
            q3 = vertex(p.position.subtract(up).add(right), colour, 1, 1);
        }
        // The strip q0 q1 q2 q3 as two triangles, so that one call draws the whole effect.
        m_vertices.insert(m_vertices.end(), {q0, q1, q2, q1, q3, q2});
    }
    if (!m_vertices.empty()) {
        device.drawPrimitive(platform::gfx::PrimitiveType::TriangleList, m_vertices.data(),
                             static_cast<int>(m_vertices.size()));
    }
}

void ParticleSystem::updateLight() {
    // At life 0 the light keeps what was last sent until end switches it off.
    if (m_systemLife == 0 || m_definition.lightSlot < 0 || !m_shared.addLight) {
        return;
    }
    Vec3d colours;
    Vec3d positions;
    int n = 0;
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[static_cast<std::size_t>(i)];
        if (p.size <= 0) {
            continue;
        }
        const Vec3d c(std::clamp(p.colour.x, 0.0, 256.0), std::clamp(p.colour.y, 0.0, 256.0),
                      std::clamp(p.colour.z, 0.0, 256.0));
        if (c.x == 0 && c.y == 0 && c.z == 0) {
            continue;
        }
        colours = colours.add(c);
        positions = positions.add(p.position);
        ++n;
    }
    Vec3d colour;
    Vec3d position;
    // With no visible particle the light is still sent, with the default colour.
    if (n > 0) {
        // Normalizing keeps the hue and drops the particle count: a sum of (300, 400, 0) becomes
        // (0.6, 0.8, 0) times the brightness.
        colour = colours.normalized().scale(m_definition.LIGHT_BRIGHTNESS);
        // Fades the light over the last 63 emitting steps: 32 left gives half. A negative life
        // does not fade.
        if (m_systemLife >= 0 && m_systemLife <= 63) {
            colour = colour.scale(m_systemLife / 64.0);
        }
        position = positions.scale(1.0 / n);
    }
    char name[32];
    std::snprintf(name, sizeof name, "particle light %d", m_definition.lightSlot);
    m_shared.addLight(ParticleShared::firstLightSlot + m_definition.lightSlot, name, position, colour, true,
                      m_definition.LIGHT_RANGE);
}

void ParticleSystem::drawFootprint(platform::gfx::Device3D& device) const {
    if (m_free) {
        return;
    }
    constexpr platform::gfx::Argb black = 0xFF000000U;
    LVertex lines[8];
    for (int i = 0; i < 4; ++i) {
        const Vec3d& a = m_footprint[static_cast<std::size_t>(i)];
        // The modulo joins corner 3 back to corner 0, so four edges of two ends fill the eight
        // vertices.
        const Vec3d& b = m_footprint[static_cast<std::size_t>((i + 1) % 4)];
        lines[2 * i] = vertex(Vec3d(a.x, footprintHeight, a.z), black, 0, 0);
        lines[2 * i + 1] = vertex(Vec3d(b.x, footprintHeight, b.z), black, 0, 0);
    }
    device.drawPrimitive(platform::gfx::PrimitiveType::LineList, lines, 8);
}
