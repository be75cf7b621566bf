/*
 * Hands JSON texts, as a page would post them, to deliverPageMessage and checks which owner hook
 * is called, if any. The options decide which elements may report clicks and whether mainApp calls
 * get through. Recorder supplies the hooks and keeps what they receive, so each test can compare
 * the returned flag with the calls that really happened.
 */
#include "platform/web/PageMessage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::web;

namespace {

// Records every hook call as one line.
struct Recorder {
    std::vector<std::string> calls;
    HiddenInputs inputs;
    // The hooks capture this, so the Recorder must stay alive and in place while the returned
    // events are in use.
    PageEvents events() {
        PageEvents result;
        result.elementClicked = [this](const std::string& element, const HiddenInputs& given) {
            calls.push_back("click " + element);
            inputs = given;
        };
        result.windowEvent = [this](WindowEvent event) {
            calls.push_back("event " + std::to_string(static_cast<long>(event)));
        };
        result.mainAppCall = [this](const std::string& method, const std::string& argument) {
            calls.push_back("mainApp " + method + " " + argument);
        };
        return result;
    }
};

TEST(PageMessage, HandsOnWhatTheOptionsAllow) {
    const PageScriptOptions bound {{"go", "buy"}, true};
    const PageScriptOptions closed {{"go"}, false};
    const struct {
        const char* text;
        const PageScriptOptions& options;
        const char* call; // "" when nothing may come of it
    } cases[] = {
        {R"({"kind":"click","element":"buy"})", bound, "click buy"},
        {R"({"kind":"click","element":"other"})", bound, ""},
        {R"({"kind":"click"})", bound, ""},
        {R"({"kind":"event","event":"1008"})", bound, "event 1008"},
        {R"({"kind":"event","event":"2147549185"})", bound, "event 2147549185"},
        {R"({"kind":"event","event":"2147549194"})", bound, "event 2147549194"},
        {R"({"kind":"event","event":"1009"})", bound, ""},
        {R"({"kind":"event","event":"1008x"})", bound, ""},
        {R"({"kind":"mainApp","method":"SetMessage","argument":"hi \u05d4"})", bound,
         "mainApp SetMessage hi \xD7\x94"},
        {R"({"kind":"mainApp","method":"SetMessage","argument":"hi"})", closed, ""},
        {R"({"kind":"mainApp","method":"Quit","argument":"hi"})", bound, ""},
        {R"({"kind":"mainApp","method":"SetMessage"})", bound, ""},
        {R"({"kind":"other"})", bound, ""},
        {R"({"kind":"click","element":"go")", bound, ""},
        {"not json", bound, ""},
    };
    for (const auto& c : cases) {
        // A new Recorder for each case keeps the calls of one message out of the next comparison.
        Recorder recorder;
        const bool handed = deliverPageMessage(c.text, c.options, recorder.events());
        const std::string expected = c.call;
        // An empty expectation means two things: the function returns false and no hook has run.
        EXPECT_EQ(handed, !expected.empty()) << c.text;
        EXPECT_EQ(recorder.calls, expected.empty() ? std::vector<std::string>() : std::vector {expected})
            << c.text;
    }
}

TEST(PageMessage, AClickCarriesTheHiddenInputsWithinTheCap) {
    Recorder recorder;
    ASSERT_TRUE(
        deliverPageMessage(R"({"kind":"click","element":"go","input:ticket":"7","input:who":"\u00fc"})",
                           {{"go"}, false}, recorder.events()));
    EXPECT_EQ(recorder.inputs, (HiddenInputs {{"ticket", "7"}, {"who", "\xC3\xBC"}}));

    // The first entry fits, but the second takes the names and values together past the cap. Input
    // c is left out too, although it would fit beside a, so cutting stops at the first entry that
    // is too much.
    const std::string half(maxHiddenInputsBytes / 2, 'x');
    const std::string message = R"({"kind":"click","element":"go","input:a":")" + half + R"(","input:b":")" +
                                half + R"(","input:c":"1"})";
    ASSERT_TRUE(deliverPageMessage(message, {{"go"}, false}, recorder.events()));
    EXPECT_EQ(recorder.inputs.size(), 1u) << "whole entries beyond the cap are cut";
    EXPECT_TRUE(recorder.inputs.count("a"));
}

TEST(PageMessage, DropsAnOversizedMessageUnread) {
    Recorder recorder;
    // The filler alone is as long as the limit, so the JSON around it takes the message over. The
    // element is bound, which leaves the size as the reason for the refusal.
    const std::string message =
        R"({"kind":"click","element":"go","input:a":")" + std::string(maxPageMessageBytes, 'x') + "\"}";
    EXPECT_FALSE(deliverPageMessage(message, {{"go"}, false}, recorder.events()));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(PageMessage, MissingHooksAreLeftOut) {
    // True means the message was accepted, even though no hook is set to hear of it.
    EXPECT_TRUE(deliverPageMessage(R"({"kind":"event","event":"1016"})", {}, PageEvents {}));
}

} // namespace
