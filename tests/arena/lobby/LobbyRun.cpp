/*
 * Builds the arena lobby on a headless root and replaces what surrounds it: the page window, the
 * GUI target and, unless the options ask for the real one, the downloader. Constructing a LobbyRun
 * writes the lobby's files and the profile first, then creates the module and its client, which is
 * handed the fake page. A test then drives the lobby by completing navigations and sending picks
 * through the root. It reads the outcome from the page's scripts and requests, the recorders'
 * lists and the answered message boxes.
 */
#include "LobbyRun.h"

#include "arena/lobby/WubNovaWarWnd.h"
#include "arena_mechanics/ArenaMechanics.h"
#include "arena_presentation/ArenaPresentation.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/HubEvents.h"
#include "core/settings/Exception.h"
#include "core/settings/IniFile.h"
#include "core/tables/MemoryRow.h"
#include "core/tables/TableNames.h"
#include "online/download/Downloader.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lobbytest {

// Answers go into the event itself, so the sender finds them in its own object after the call.
// With failure set, the exception leaves before any answer is written. Events with other ids are
// ignored.
void FakeFactory::execEvent(Event& event) {
    if (event.getId() == SelectMultipleDEDuAtFactory::id) {
        if (!failure.empty()) {
            throw Exception(failure);
        }
        static_cast<SelectMultipleDEDuAtFactory&>(event).answers = answers;
    } else if (event.getId() == PrepareWUBAtFactory::id) {
        prepared.push_back(static_cast<PrepareWUBAtFactory&>(event).typeId);
    } else if (event.getId() == DownloadDeduEv::id) {
        downloads.push_back(static_cast<DownloadDeduEv&>(event).fromServer);
    }
}

// The last four kinds share the list seen, so their order among each other is kept; loads and
// inputs are separate lists and carry no order against it.
void GuiRecorder::execEvent(Event& event) {
    if (event.getId() == LoadGameEv::id) {
        const auto& load = static_cast<LoadGameEv&>(event);
        // Filled by position, so the order must follow the fields of Load: exchanging two of the
        // counts would still compile. The ids start empty and are added below.
        Load seenLoad {load.opponentList, load.podCount,   load.secondCount, load.gameFolder,
                       load.gameName,     load.ownedCount, load.fullScreen,  {}};
        for (const Wub* wub : load.wubs) {
            seenLoad.wubIds.push_back(wub->getId());
        }
        loads.push_back(seenLoad);
    } else if (event.getId() == EnableInputEv::id) {
        inputs.push_back(static_cast<EnableInputEv&>(event).on);
    } else if (event.getId() == RemoveWubfromTreeEv::id) {
        seen.push_back("RemoveWubfromTreeEv:" + static_cast<RemoveWubfromTreeEv&>(event).wubId);
    } else if (event.getId() == ButtonPressedEv::id) {
        seen.push_back("ButtonPressedEv:" + static_cast<ButtonPressedEv&>(event).buttonName);
    } else if (event.getId() == NavigateToSiteEv::id) {
        seen.push_back("NavigateToSiteEv:" + static_cast<NavigateToSiteEv&>(event).url);
    } else if (event.getId() == SelectTreeItemEv::id) {
        seen.push_back("SelectTreeItemEv:" + std::to_string(static_cast<SelectTreeItemEv&>(event).select));
    }
}

// The Wub receives only a raw pointer to the type. The struct declares type before wub, so the
// character is destroyed first and its type outlives it.
LooseCharacter::LooseCharacter(const std::string& installation, const std::string& id,
                               const std::string& location, const std::string& folder,
                               const std::vector<std::pair<std::string, std::string>>& typeColumns) {
    constexpr char typeId[] = "999";
    DbTable typeRow =
        memoryRow(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, typeId}, {db::WUBTYPES::DIRNAME, folder}});
    for (const auto& [column, value] : typeColumns) {
        typeRow.setField(column, value);
    }
    type = std::make_unique<WubType>(typeId, folder, nullptr, typeRow);
    wub = std::make_unique<Wub>(
        nullptr, installation,
        memoryRow(db::DEDU::TABLE,
                  {{db::DEDU::ID, id}, {db::DEDU::TYPEID, typeId}, {db::DEDU::LOCATION, location}}));
    wub->setType(type.get());
}

namespace {

// Passes factories instead of objects, because each target needs the root as a constructor
// argument and the root does not exist yet.
GlobalControlComponents rootParts(const Options& options) {
    GlobalControlComponents parts;
    parts.guiEventTarget = [](GlobalControl& root) { return std::make_unique<GuiRecorder>(root); };
    if (options.realDownloader) {
        parts.downloader = [](GlobalControl& root) { return std::make_unique<Downloader>(&root); };
    } else {
        parts.downloader = [](GlobalControl& root) { return std::make_unique<FakeFactory>(root); };
    }
    return parts;
}

// Captures the options by value, so the callback does not depend on the lifetime of the caller's
// Options. The test's own prepare step runs last and can therefore change or replace the files
// written here.
std::function<void(const std::filesystem::path&)> withLobbyFiles(const Options& options) {
    return [options](const std::filesystem::path& install) {
        std::ofstream(install / "lobby.ini")
            << "[CLIENTINFO]\nMain_CORD=10,10,600,400\n[MAIN_PAGE]\nPage=gamePage.htm\n";
        // An existing game page is kept; the one-line page only fills the gap.
        if (!std::filesystem::exists(install / "gamePage.htm")) {
            std::ofstream(install / "gamePage.htm") << "<html><body>lobby</body></html>\n";
        }
        if (options.prepare) {
            options.prepare(install);
        }
    };
}

} // namespace

// Profile values, language and paths are set before the module is constructed, so whatever it
// reads from them while starting is already in place.
LobbyRun::LobbyRun(const Options& options) : run(withLobbyFiles(options), rootParts(options)) {
    platform::Profile profile = run.profileFolder.profile();
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>> {
             {"homeSiteUrl", site},
             {"Password", password},
             {"ServiceUser_id", serviceUser},
             {"ServicePassword", servicePassword},
             {"SkinFullFileName", run.installation() + "/Skin/MirabelQV600_800/skin.ini"}}) {
        // A failed write is reported by its key and construction goes on, as ADD_FAILURE does not
        // end the test.
        if (!profile.writeString(platform::Profile::installUS, key, value)) {
            ADD_FAILURE() << key;
        }
    }
    run.root->setCdInstallation(options.cd);
    run.root->setLanguage(options.language);
    run.root->setPaths(run.installation(), run.installation());
    // Ownership of the window goes to the caller; m_page is only a borrowed pointer, null until
    // this callback runs and valid as long as the window lives.
    lobby = std::make_unique<WubNovaWar>(
        ModuleContext::fromRoot(*run.root), withArenaPresentation(withArenaMechanics({})),
        [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
            auto made = std::make_unique<testsupport::FakePageWindow>();
            m_page = made.get();
            return made;
        });
    run.root->setActiveModule(lobby.get());
    lobby->attachTo(nullptr);
    lobby->createClient("Main", IniFile(run.installation() + "/lobby.ini"), false);
}

// The root outlives the lobby, so it must let go of the module before the module is deleted.
// Another active module is left alone.
LobbyRun::~LobbyRun() {
    if (run.root->currentModule() == lobby.get()) {
        run.root->setActiveModule(nullptr);
    }
    lobby.reset();
}

// Null when the options chose the real downloader, since the cast then fails.
FakeFactory* LobbyRun::factory() const {
    return dynamic_cast<FakeFactory*>(run.root->downloader());
}

GuiRecorder* LobbyRun::gui() const {
    return dynamic_cast<GuiRecorder*>(run.root->guiEventTarget());
}

// Plays the navigation only; unlike complete(), it does not run posted calls. A failed ASSERT
// leaves this helper, not the test that called it.
void LobbyRun::completeStartPage() {
    ASSERT_FALSE(page().requests().empty());
    page().playNavigation(page().requests().front().url);
}

void LobbyRun::completeLastRequest() {
    ASSERT_FALSE(page().requests().empty());
    complete(page().requests().back().url);
}

// Posted calls run after the navigation, so work the lobby puts off until later is done when this
// returns.
void LobbyRun::complete(const std::string& url) {
    page().playNavigation(url);
    page().runPosted();
}

// The event lives on this stack frame, so it has to be handled before execEvent returns.
void LobbyRun::pick(Wub* wub) {
    PickedWubEv picked(wub);
    run.root->execEvent(picked);
}

// A refused add is not reported here; it shows in boxes() or in an unchanged chosenDedu().
void LobbyRun::add(const std::string& wubId) {
    pick(wub(wubId));
    lobby->onButton("BUTTON_ADDWUB");
}

// An unknown id fails the test but does not stop it, and null is returned to the caller.
Wub* LobbyRun::wub(const std::string& id) const {
    Wub* found = run.root->wubker()->findWubById(id);
    EXPECT_NE(found, nullptr) << id;
    return found;
}

std::vector<std::string> LobbyRun::boxes() const {
    std::vector<std::string> texts;
    for (const auto& asked : answers.asked()) {
        texts.push_back(asked.text);
    }
    return texts;
}

// The clamp keeps the start inside the list: with 3 statements and from at 5, the range begins at
// 3 and is empty.
std::vector<std::string> LobbyRun::scriptsFrom(std::size_t from) const {
    const auto& all = page().scripts();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

} // namespace lobbytest
