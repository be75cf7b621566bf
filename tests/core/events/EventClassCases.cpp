/*
 * Expands the event catalogue into one table row per class when allClasses is first called. The
 * lambdas capture nothing, so they convert to plain function pointers, and each class must be
 * default constructible and copyable to compile.
 */
#include "core/events/EventClassCases.h"

#include "core/events/Events.h"

namespace eventtests {

const std::vector<ClassCase>& allClasses() {
    static const std::vector<ClassCase> cases = {
#define DEDU_EVENT(anId, cls, ...)                                                                           \
    {anId, #cls, [] { return std::unique_ptr<Event>(std::make_unique<cls>()); },                             \
     [](const Event& e) {                                                                                    \
         return std::unique_ptr<Event>(std::make_unique<cls>(static_cast<const cls&>(e)));                   \
     }},
#include "core/events/EventCatalogue.def"
#undef DEDU_EVENT
    };
    return cases;
}

} // namespace eventtests
