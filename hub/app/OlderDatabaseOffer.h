#pragma once
// The start-up offer to move an older installation's collection: asked once per start unless the
// user said not to ask again, the move run behind a wait dialog. Dialogs come through hooks.

#include <functional>
#include <optional>
#include <string>

namespace platform {
class Profile;
}

class OlderDatabaseOffer {
public:
    static constexpr const char* dialogNotCreated = "COtherDeduDbFound Dialog box could not be created!";
    static constexpr int answerYes = 1;

    struct Answer {
        int result {0};       // 1 yes, 2 no
        int dontAskAgain {0}; // the "do not ask me again" box, 0 or 1
    };

    struct Hooks {
        // Runs the question modally; nothing when its dialog could not be made.
        std::function<std::optional<Answer>()> ask;
        // Show and take away the wait dialog around the move.
        std::function<void()> showWait;
        std::function<void()> closeWait;
    };

    OlderDatabaseOffer(platform::Profile& profile, std::string dataFolder, Hooks hooks);

    // Asks when the older installation holds a characters table and the user has not said no for
    // good; yes moves the collection (Exception from a failed table copy goes to the caller, after
    // the wait dialog has gone), no stores the box.
    void offerOlderDatabase();

private:
    platform::Profile& m_profile;
    std::string m_dataFolder;
    Hooks m_hooks;
};
