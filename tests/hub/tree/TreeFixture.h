#pragma once
// A small catalogue loaded from tables in a working folder, under a root whose GUI slot notes
// the events the character tree sends; the tree's pictures are written into the folder's Skin.

#include "hub/dialogs/DialogFixture.h"
#include "hub/tree/CTreeViewDedu.h"

#include "core/catalogue/CatalogueFixture.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "support/ScopedProfileFolder.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tree_test {

using catalogue_test::Row;
using dialogtest::WorkingFolder;
using dialogtest::writeBmp;

// What the tree sent, in order: the event's name and the object it carried.
struct Sent {
    std::string event;
    const void* object {nullptr};
    const TreeItem* item {nullptr};
};

class EventNotes : public EventTarget {
public:
    explicit EventNotes(EventTarget* parent) : EventTarget(parent, "GUIEventTarget") {}
    void execEvent(Event& event) override;

    std::vector<Sent> sent;
};

// A type row: id, name, folder, series and the three energies.
Row typeRow(const std::string& id, const std::string& name, const std::string& folder,
            const std::string& series, const std::string& shield = "", const std::string& time = "",
            const std::string& weapon = "");

// A 24 × 24 GIF of one colour but a magenta top-left corner (the mask colour).
void writeIcon(const std::filesystem::path& path, unsigned char red, unsigned char green, unsigned char blue);

class TreeTest : public ::testing::Test {
protected:
    TreeTest();
    ~TreeTest() override;

    void writeTable(const std::string& table, const std::vector<Row>& rows);
    // The tables' catalogue into the root's Wubker.
    void load();
    // A view of the given size in a shown frame.
    CTreeViewDedu& makeView(const wxSize& size = wxSize(220, 400));
    // A character arriving for a type, as a package installation announces it.
    Wub& arrive(const std::string& id, const std::string& typeId, const std::string& seriesId,
                const std::string& typeFolder);
    Wubker& wubker() { return *root->wubker(); }
    std::vector<std::string> sentNames() const;
    std::string folder() const { return working.path().string(); }

    WorkingFolder working;
    testsupport::ScopedProfileFolder profile;
    std::unique_ptr<GlobalControl> root;
    EventNotes* notes {nullptr};
    wxFrame* frame {nullptr};
    CTreeViewDedu* view {nullptr};
};

} // namespace tree_test
