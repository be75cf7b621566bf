#pragma once
// A character pod: its base (the opponent's pods the other base) under a transparent cover that
// goes once the character is released. The radius and box are the first base's.

#include "arena_presentation/graphics/MGraphic.h"

class MGraphicReleaseablePod : public MGraphic {
public:
    MGraphicReleaseablePod(LevelGraphic* cover, LevelGraphic* base, LevelGraphic* alternativeBase,
                           Entity* entity);

    void draw(const DrawContext& context, const Vec3d& position, const Vec3d& direction,
              const Vec3d& up) override;
    void setReleased(bool released) override { m_released = m_released || released; }
    bool released() const override { return m_released; }

private:
    LevelGraphic* drawnBase() const;

    LevelGraphic* m_cover {nullptr};
    LevelGraphic* m_alternativeBase {nullptr};
    bool m_released {false};
};
