/*
 * Decides at start-up whether to ask about an older installation, then runs the import or stores
 * the refusal. Nothing is asked when the profile names no older folder, its characters table is
 * not a regular file, the stored refusal is set, or the folder is this installation's own. Windows
 * of the question and the wait are reached only through the hooks, and each hook may be empty.
 */
#include "hub/app/OlderDatabaseOffer.h"

#include "hub/app/OlderDatabaseImport.h"

#include "core/settings/Log.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <filesystem>
#include <system_error>

namespace {

// Takes the wait dialog away however the move ends.
class WaitDialogScope {
public:
    explicit WaitDialogScope(const OlderDatabaseOffer::Hooks& hooks) : m_close(hooks.closeWait) {
        if (hooks.showWait) {
            hooks.showWait();
        }
    }
    // A copy would call the close hook a second time, and possibly while the move is still
    // running.
    WaitDialogScope(const WaitDialogScope&) = delete;
    WaitDialogScope& operator=(const WaitDialogScope&) = delete;
    ~WaitDialogScope() {
        if (m_close) {
            m_close();
        }
    }

private:
    std::function<void()> m_close;
};

} // namespace

OlderDatabaseOffer::OlderDatabaseOffer(platform::Profile& profile, std::string dataFolder, Hooks hooks)
    : m_profile(profile), m_dataFolder(std::move(dataFolder)), m_hooks(std::move(hooks)) {}

void OlderDatabaseOffer::offerOlderDatabase() {
    const std::string older = OlderDatabaseImport::olderFolder(m_profile);
    if (older.empty()) {
        return;
    }
    const std::optional<std::string> characters =
        platform::fs::resolveExistingPath(older + OlderDatabaseImport::olderCharacters);
    std::error_code error;
    if (!characters || !std::filesystem::is_regular_file(*characters, error) ||
        m_profile.readInt(platform::Profile::installUS, OlderDatabaseImport::dontAskAgainKey, 0) != 0) {
        return;
    }
    OlderDatabaseImport import(m_profile, m_dataFolder);
    if (import.isDataFolder(older)) {
        logError("Older installation " + older + " is this installation's data folder; nothing is offered");
        return;
    }

    // A missing hook is treated like a dialog that could not be made: both give an empty answer
    // and end in the message box.
    const std::optional<Answer> answer = m_hooks.ask ? m_hooks.ask() : std::nullopt;
    if (!answer) {
        platform::messageBox(dialogNotCreated, "");
        return;
    }
    if (answer->result == answerYes) {
        const WaitDialogScope wait(m_hooks);
        import.importOlderDatabase(older);
        // The import stores the do-not-ask key itself, so nothing is written here.
        return;
    }
    // Every result other than yes arrives here. The box is stored either way: ticked writes 1,
    // unticked writes 0 and the question returns at the next start.
    if (!m_profile.writeInt(platform::Profile::installUS, OlderDatabaseImport::dontAskAgainKey,
                            answer->dontAskAgain != 0 ? 1 : 0)) {
        logError(std::string("Older installation: ") + OlderDatabaseImport::dontAskAgainKey +
                 " could not be stored");
    }
}
