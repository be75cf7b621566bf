/*
 * Passes the turning axis and angle on to the root frame of the loaded model, narrowing the
 * doubles to floats.
 */
#include "engine/GraphicWubModel.h"

void GraphicWubModel::setAutoRotation(const Vec3d& axis, double anglePerFrame) {
    if (SceneFrame* root = m_object.root()) {
        root->setAutoRotation(platform::gfx::Vec3f {static_cast<float>(axis.x), static_cast<float>(axis.y),
                                                    static_cast<float>(axis.z)},
                              static_cast<float>(anglePerFrame));
    }
}
