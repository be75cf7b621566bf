/*
 * Sets up a demo installation on disk with a root over it, and notes in order what the modules
 * under test send. The constructor settles the tables and the profile first, then makes the root
 * with a Recorder as its GUI target, and loads the catalogue last. The Recorder turns the events
 * it knows into text and can answer a sign-up by writing an account into the profile that the
 * modules read. Page windows belong to the modules; the fixture keeps only plain pointers to them.
 */
#include "ModuleFixture.h"

#include "core/events/CatalogueEvents.h"
#include "core/events/HubEvents.h"
#include "core/events/OnlineEvents.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>

namespace module_test {

void Recorder::execEvent(Event& event) {
    // The base class handles the event first. After that the first cast that fits adds one entry,
    // and an event of another kind adds none.
    EventTarget::execEvent(event);
    if (auto* download = dynamic_cast<DownloadDeduEv*>(&event)) {
        seen.push_back(std::string("DownloadDeduEv:") + (download->fromServer ? "1" : "0"));
    } else if (auto* prepare = dynamic_cast<PrepareWUBAtFactory*>(&event)) {
        seen.push_back("PrepareWUBAtFactory:" + prepare->typeId);
    } else if (auto* pressed = dynamic_cast<ButtonPressedEv*>(&event)) {
        seen.push_back("ButtonPressedEv:" + pressed->buttonName);
    } else if (auto* show = dynamic_cast<NavigateToSiteEv*>(&event)) {
        seen.push_back("NavigateToSiteEv:" + show->url);
    } else if (auto* remove = dynamic_cast<RemoveWubfromTreeEv*>(&event)) {
        seen.push_back("RemoveWubfromTreeEv:" + remove->wubId);
    } else if (auto* location = dynamic_cast<SetWubLocationEv*>(&event)) {
        seen.push_back("SetWubLocationEv:" + location->location + ":" + location->wubId);
    } else if (auto* change = dynamic_cast<ChangeWUBIdEv*>(&event)) {
        seen.push_back("ChangeWUBIdEv:" + change->oldId + ":" + change->newId);
    } else if (auto* select = dynamic_cast<SelectTreeItemEv*>(&event)) {
        seen.push_back("SelectTreeItemEv:" + std::to_string(select->select));
    } else if (auto* signUp = dynamic_cast<RegisterAtSiteEv*>(&event)) {
        ++signUps;
        seen.emplace_back("RegisterAtSiteEv");
        auto* root = dynamic_cast<GlobalControl*>(parent());
        // Without a user name, or under a parent that is not the root, result stays untouched and
        // the sign-up counts as refused.
        if (!signUpUser.empty() && root != nullptr) {
            root->writeProfileString(platform::Profile::installUS, "User_id", signUpUser);
            root->writeProfileString(platform::Profile::installUS, "Password", signUpPassword);
            signUp->result = true;
        }
    }
}

ModuleFixture::ModuleFixture(int series, const std::map<std::string, std::string>& profile) {
    std::filesystem::copy(DEDU_DEMO_DIR, install.path(), std::filesystem::copy_options::recursive);
    if (series == 0) {
        // A fresh installation: no character, type or series yet.
        for (const char* table :
             {db::DEDU::TABLE, db::WUBTYPES::TABLE, db::SERIES::TABLE, db::POPDATA::TABLE}) {
            DbTable(table, install.path().string()).deleteMatching();
        }
    }
    {
        DbTable table(db::SERIES::TABLE, install.path().string());
        // The demo already has three series, so 6 adds the ids 103, 104 and 105, while 1, 2 or 3
        // add nothing.
        for (int i = 3; i < series; ++i) {
            table.clearValues();
            table.setField(db::SERIES::SERIESID, std::to_string(100 + i));
            table.setField(db::SERIES::NAME, "Extra " + std::to_string(i));
            table.setField(db::SERIES::ATTRFNAME, "Series\\Meadow.ini");
            table.setField(db::SERIES::BGIMAGEFNAME, "Series\\Meadow.bmp");
            table.setField(db::SERIES::STARTNUMBER, "0");
            table.addRecord();
        }
    }
    std::map<std::string, std::string> values = profile;
    // emplace leaves an existing key alone, so a value given by the test wins over these defaults.
    values.emplace("QuorvanaPath", install.path().string());
    values.emplace("homeSiteUrl", site);
    values.emplace("Language", "English");
    values.emplace("SkinFullFileName", install.path().string() + "/Skin/MirabelQV600_800/skin.ini");
    platform::Profile settings = profileFolder.profile();
    for (const auto& [key, value] : values) {
        if (!settings.writeString(platform::Profile::installUS, key, value)) {
            // ASSERT macros return from the function and cannot be used in a constructor, so a
            // failed write is reported without stopping.
            ADD_FAILURE() << key;
        }
    }
    GlobalControlComponents components;
    components.guiEventTarget = [](GlobalControl& made) { return std::make_unique<Recorder>(&made); };
    root = std::make_unique<GlobalControl>(nullptr, components);
    root->setLanguage(values.at("Language"));
    LoadDbEv load;
    // Loads the catalogue only now, after the tables have their final content.
    root->execEvent(load);
    frame = new wxFrame(nullptr, wxID_ANY, "modules");
}

ModuleFixture::~ModuleFixture() {
    // wx deletes a top-level window later, from its event loop, so Destroy is used and not delete.
    frame->Destroy();
    root.reset();
}

HtmlCtrl::PageWindowFactory ModuleFixture::pages() {
    return [this](wxWindow*, wxWindowID, const wxPoint&, const wxSize&, const std::string&) {
        auto made = std::make_unique<testsupport::FakePageWindow>();
        // The pointer is noted before ownership goes to the caller. page() returns the newest one,
        // which is valid only while its module keeps the window.
        m_made.push_back(made.get());
        return made;
    };
}

std::string ModuleFixture::settingsFile(const std::string& lines) const {
    // The name is fixed, so a second call overwrites the lines of the first.
    const std::string path = install.file("Module.ini");
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path) << lines;
    return path;
}

void ModuleFixture::setProfile(const std::string& key, const std::string& value) const {
    root->writeProfileString(platform::Profile::installUS, key, value);
}

int ModuleFixture::profileInt(const std::string& key) const {
    // -1 tells a missing key from a stored 0.
    return root->getProfileInt(platform::Profile::installUS, key, -1);
}

} // namespace module_test
