/*
 * Finds a template's control by id; the shared idStatic never matches, so asking for it gives
 * null.
 */
#include "resources/DialogTemplate.h"

namespace resources {

const DialogControl* DialogTemplate::control(int controlId) const {
    for (const DialogControl& c : controls) {
        if (c.id == controlId && controlId != idStatic) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace resources
