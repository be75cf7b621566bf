/*
 * Turns the text a page posts into at most one hook call on the owner's PageEvents. The text is
 * checked for size, parsed into a flat map of strings and sorted by its "kind" field; the other
 * fields must then fit that kind before a hook runs. A click also sends its hidden inputs through
 * capHiddenInputs. Nothing is kept between messages.
 */
#include "platform/web/PageMessage.h"

#include "platform/web/FlatJson.h"
#include "platform/web/InjectedScript.h"

#include <algorithm>
#include <charconv>

namespace platform::web {

namespace {

constexpr std::string_view inputPrefix = "input:";

// The whole text has to be one decimal number of a known event: "1008" gives unload, while
// "1008x", an empty text or a number too large for long gives nothing.
std::optional<WindowEvent> windowEventNumbered(const std::string& text) {
    long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const auto event = static_cast<WindowEvent>(number);
    // help has no entry in domWindowEvents, so it is tested apart from the table.
    const bool known = event == WindowEvent::help ||
                       std::any_of(domWindowEvents.begin(), domWindowEvents.end(),
                                   [event](const DomWindowEvent& entry) { return entry.event == event; });
    return known ? std::optional(event) : std::nullopt;
}

const std::string* field(const FlatObject& message, const std::string& name) {
    const auto found = message.find(name);
    return found == message.end() ? nullptr : &found->second;
}

} // namespace

HiddenInputs capHiddenInputs(HiddenInputs inputs) {
    std::size_t used = 0;
    for (auto entry = inputs.begin(); entry != inputs.end(); ++entry) {
        used += entry->first.size() + entry->second.size();
        if (used > maxHiddenInputsBytes) {
            // The first entry to pass the limit goes with all that follow it, even small ones: for
            // sizes 40000, 30000 and 10 the sum reaches 70000 against 65536, and just the first
            // stays.
            inputs.erase(entry, inputs.end());
            break;
        }
    }
    return inputs;
}

bool deliverPageMessage(const std::string& text, const PageScriptOptions& options, const PageEvents& events) {
    if (text.size() > maxPageMessageBytes) {
        return false;
    }
    const auto message = parseFlatObject(text);
    if (!message) {
        return false;
    }
    const auto* kind = field(*message, "kind");
    if (kind == nullptr) {
        return false;
    }
    if (*kind == "click") {
        const auto* element = field(*message, "element");
        if (element == nullptr ||
            std::find(options.elements.begin(), options.elements.end(), *element) == options.elements.end()) {
            return false;
        }
        HiddenInputs inputs;
        for (const auto& [key, value] : *message) {
            if (key.starts_with(inputPrefix)) {
                // The prefix keeps input ids apart from the message's own fields: "input:kind"
                // becomes the input "kind".
                inputs.emplace(key.substr(inputPrefix.size()), value);
            }
        }
        if (events.elementClicked) {
            events.elementClicked(*element, capHiddenInputs(std::move(inputs)));
        }
        return true;
    }
    if (*kind == "event") {
        const auto* number = field(*message, "event");
        const auto event = number != nullptr ? windowEventNumbered(*number) : std::nullopt;
        if (!event) {
            return false;
        }
        if (events.windowEvent) {
            events.windowEvent(*event);
        }
        return true;
    }
    if (*kind == "mainApp") {
        const auto* method = field(*message, "method");
        const auto* argument = field(*message, "argument");
        if (!options.exposeMainApp || method == nullptr || *method != "SetMessage" || argument == nullptr) {
            return false;
        }
        if (events.mainAppCall) {
            events.mainAppCall(*method, *argument);
        }
        return true;
    }
    return false;
}

} // namespace platform::web
