/*
 * Keeps one callback for the whole program in a function-local static and forwards counts while it
 * is not empty.
 */
#include "engine/PolygonCountHook.h"

#include <utility>

namespace {

std::function<void(int)>& hook() {
    static std::function<void(int)> installed;
    return installed;
}

} // namespace

void setPolygonCountHook(std::function<void(int)> counter) {
    hook() = std::move(counter);
}

void addPolygonCount(int count) {
    if (hook()) {
        hook()(count);
    }
}
