// The main frame of the demo installation with its character tree, as a user first sees it.

#include "hub/dialogs/DialogFixture.h"
#include "hub/frame/CMainFrame.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/tree/CTreeViewDedu.h"

#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "support/ScopedProfileFolder.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// An Activity that adds nothing but its module name, so the registry has something small to build
// under "Album".
class QuietAlbum : public Activity {
public:
    explicit QuietAlbum(const ModuleContext& context) : Activity(context) { m_moduleName = "Album"; }
};

TEST(MainFrameTree, TheDemoCollectionStandsInTheTreeOfTheMainLayout) {
    dialogtest::WorkingFolder install;
    // The recursive copy brings the subfolders along, Skin among them, which the settings below
    // point into. The test then works on its own copy and leaves the demo folder alone.
    fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
    testsupport::ScopedProfileFolder profile;
    const std::string skinFile = (install.path() / "Skin/MirabelQV600_800/skin.ini").string();
    // The stream is a temporary, so it is closed at the end of this statement and the settings are
    // on disk before the root is built.
    std::ofstream(profile.profile().filePath()) << "[InstallUS]\nQuorvanaPath=" << install.path().string()
                                                << "\nSkinFullFileName=" << skinFile << "\n";
    GlobalControl root(nullptr, GlobalControlComponents {});
    // The load comes before the frame is built: the series are expected in the tree right after
    // construction, with no further event in between.
    LoadDbEv load;
    root.execEvent(load);
    ModuleRegistry modules;
    modules.add("Album", [](const ModuleContext& context) { return std::make_unique<QuietAlbum>(context); });

    auto* frame = new CMainFrame(ModuleContext::fromRoot(root), nullptr, &modules);
    CTreeViewDedu* view = frame->treeView();
    // Stops the test here, because the lines below use the pointer.
    ASSERT_NE(view, nullptr);
    // Placed by the skin's [TREEINFO], in its text colour.
    EXPECT_EQ(view->GetRect(), wxRect(40, 152, 200, 304));
    EXPECT_EQ(view->tree().textColour(), wxColour(250, 250, 250));
    const std::vector<TreeItem*> series = view->tree().topItems();
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0]->text(), "Meadow Friends");
    EXPECT_TRUE(view->tree().hasBackground());

    // The counter holds root by reference, so the frame has to be gone before root leaves scope.
    // The wait at the end sees to that.
    frame->setCollectionCounter([&root] { return root.wubker()->allocatedCount(); });
    frame->Move(0, 0);
    dialogtest::showAndWaitForPaint(*frame);
    // The first series row shows its band on the screen.
    const wxRect band = *view->tree().itemRect(*series[0], false);
    const wxPoint bandPoint = band.GetTopLeft() + wxPoint(band.width - 30, band.height / 2);
    // The expected colour is not written down but taken from the tree itself, rendered into a
    // bitmap of its client size. The check below therefore compares the screen with the tree's own
    // drawing, whatever the skin looks like.
    const wxImage drawn = [&] {
        wxBitmap bitmap(view->tree().GetClientSize(), 24);
        wxMemoryDC dc(bitmap);
        view->tree().render(dc);
        // The bitmap has to be released from the DC before it is converted.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }();
    const wxColour expected(drawn.GetRed(bandPoint.x, bandPoint.y), drawn.GetGreen(bandPoint.x, bandPoint.y),
                            drawn.GetBlue(bandPoint.x, bandPoint.y));
    EXPECT_EQ(dialogtest::screenColourOnceItIs(view->tree(), bandPoint, expected), expected);

    wxScreenDC screen;
    // The screen DC counts from the corner of the screen, so the copy starts at the frame's screen
    // position.
    const wxPoint origin = frame->GetScreenPosition();
    wxBitmap shot(frame->GetSize(), 24);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &screen, origin.x, origin.y);
    }
    wxImage image = shot.ConvertToImage();
    // SetAlpha needs an alpha channel, and an image converted from a 24-bit bitmap has none yet.
    image.InitAlpha();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Pixels outside the window's shape become transparent; otherwise the desktop behind
            // them would end up in the picture.
            image.SetAlpha(x, y, frame->windowRegion().Contains(x, y) == wxInRegion ? 255 : 0);
        }
    }
    // SaveFile does not create missing folders.
    fs::create_directories(DEDU_SCREENSHOT_DIR);
    EXPECT_TRUE(image.SaveFile(std::string(DEDU_SCREENSHOT_DIR) + "/maintree.png", wxBITMAP_TYPE_PNG));

    frame->Destroy();
    // Destroy only queues a top-level window for deletion, so events are pumped until it has left
    // the list. The pointer is merely compared here, never followed.
    testsupport::waitUntilPumping([frame] { return !wxPendingDelete.Member(frame); });
}

} // namespace
