// The bitmap window on a display: the picture copied or stretched over the window, read again
// after a new file name, and only its own pixels dropped.
#include "hub/album/CBmpWnd.h"

#include "hub/dialogs/DialogFixture.h"
#include "support/WxWait.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

using dialogtest::WorkingFolder;
using testsupport::waitUntilPumping;

// Every source pixel tells where it comes from: red and green the column, blue the row.
wxColour sourceColour(int x, int y) {
    // Red holds the low eight bits of the column and green the bits above them in steps of 64, so
    // column 300 in row 7 gives 44, 64, 7. Columns stay distinct up to 1023; rows 256 apart share
    // their blue.
    return {static_cast<unsigned char>(x & 0xff), static_cast<unsigned char>(x >> 8 << 6),
            static_cast<unsigned char>(y & 0xff)};
}

wxColour colourAt(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

class CBmpWndTest : public ::testing::Test {
protected:
    ~CBmpWndTest() override {
        // The weak reference turns null when the frame is really deleted, which is what the wait
        // looks for. Tests that made no window skip this.
        if (frame) {
            frame->Destroy();
            waitUntilPumping([this] { return !frame; });
        }
    }

    // A frame whose client area the window covers exactly.
    CBmpWnd& makeWindow(const wxSize& client) {
        frame = new wxFrame(nullptr, wxID_ANY, "bitmap window");
        frame->SetClientSize(client);
        // The frame is the parent and deletes the window with itself, so the fixture's pointer is
        // only borrowed.
        window = new CBmpWnd();
        window->Create(frame, wxID_ANY, wxPoint(0, 0), client);
        // Out of the way of the other display tests: a window's pixels may stay on the screen of a
        // server without a window manager after it has gone.
        frame->Move(1280 - 20 - client.GetWidth(), 1024 - 20 - client.GetHeight());
        return *window;
    }

    void writeSolid(const std::string& name, int width, int height, const wxColour& colour) {
        dialogtest::writeBmp(folder.path() / name, width, height, [colour](int, int) { return colour; });
    }

    // Pictures are written into this folder, and the tests then name them without a path.
    WorkingFolder folder;
    wxWeakRef<wxFrame> frame;
    CBmpWnd* window {nullptr};
};

// Uses no window on the screen: pictureForSize is asked directly for an equal, a larger and a
// smaller size, and single pixels are traced back to their source.
TEST_F(CBmpWndTest, PictureIsCopiedWhenTheSizesAgreeAndStretchedByNearestPixelOtherwise) {
    dialogtest::writeBmp(folder.path() / "page.bmp", 640, 480, sourceColour);
    struct Case {
        wxSize client;
    };
    for (const Case& c : {Case {{640, 480}}, Case {{800, 600}}, Case {{320, 240}}}) {
        SCOPED_TRACE(testing::Message() << c.client.GetWidth() << " x " << c.client.GetHeight());
        CBmpWnd bmp;
        bmp.setFileName("page.bmp");
        ASSERT_TRUE(bmp.loadPicture());
        ASSERT_NE(bmp.getBitmap(), nullptr);
        EXPECT_EQ(bmp.getWidth(), 640);
        EXPECT_EQ(bmp.getHeight(), 480);
        const wxImage shown = bmp.pictureForSize(c.client).ConvertToImage();
        ASSERT_EQ(shown.GetSize(), c.client);
        for (const wxPoint at : {wxPoint(0, 0), wxPoint(1, 1), wxPoint(4, 5), wxPoint(399, 299),
                                 wxPoint(c.client.GetWidth() - 1, c.client.GetHeight() - 1)}) {
            // The integer division picks the nearest source pixel at or before the exact place: at
            // 800 x 600 the point 399, 299 comes from 319, 239. With equal sizes it gives the
            // point itself.
            const int sx = at.x * 640 / c.client.GetWidth();
            const int sy = at.y * 480 / c.client.GetHeight();
            // The point 399, 299 lies outside the 320 x 240 picture and is left out there.
            if (at.x < c.client.GetWidth() && at.y < c.client.GetHeight()) {
                EXPECT_EQ(colourAt(shown, at.x, at.y), sourceColour(sx, sy)) << at.x << "," << at.y;
            }
        }
    }
}

TEST_F(CBmpWndTest, PaintShowsThePictureOverTheWholeWindow) {
    // The colour changes at column 32 of 64. Stretched to 200, column 99 comes from source column
    // 31 and column 100 from 32, so the two checks at row 75 sit on either side of the edge.
    dialogtest::writeBmp(folder.path() / "page.bmp", 64, 48,
                         [](int x, int) { return x < 32 ? wxColour(200, 40, 40) : wxColour(40, 40, 200); });
    CBmpWnd& page = makeWindow({200, 150});
    page.setFileName("page.bmp");
    EXPECT_EQ(page.getBitmap(), nullptr) << "read at the first paint";
    dialogtest::showAndWaitForPaint(*frame);
    EXPECT_NE(page.getBitmap(), nullptr);
    // The left half of the picture covers the left half of the window.
    EXPECT_EQ(dialogtest::screenColourOnceItIs(page, {99, 75}, wxColour(200, 40, 40)), wxColour(200, 40, 40));
    EXPECT_EQ(dialogtest::screenColourOnceItIs(page, {100, 75}, wxColour(40, 40, 200)),
              wxColour(40, 40, 200));
    EXPECT_EQ(dialogtest::screenColourOnceItIs(page, {199, 149}, wxColour(40, 40, 200)),
              wxColour(40, 40, 200));
}

TEST_F(CBmpWndTest, NewFileNameIsReadAgainAtTheNextPaintEvenWhenItIsTheSame) {
    const wxColour red(220, 0, 0);
    const wxColour blue(0, 0, 220);
    writeSolid("page.bmp", 64, 48, red);
    CBmpWnd& page = makeWindow({160, 120});
    page.setFileName("page.bmp");
    // What a paint draws, read from memory.
    const auto painted = [&] {
        wxBitmap target(160, 120, 24);
        wxMemoryDC dc(target);
        // A black ground makes sure that a red or blue pixel comes from paintPicture and not from
        // what the new bitmap happened to hold.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        page.paintPicture(dc);
        // The bitmap has to be released from the DC before it is converted, as a bitmap still
        // selected may not be read reliably.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = target.ConvertToImage();
        return colourAt(image, 80, 60);
    };
    EXPECT_EQ(painted(), red);

    // A changed file alone shows nothing new: the window keeps what it read.
    writeSolid("page.bmp", 64, 48, blue);
    EXPECT_EQ(painted(), red);

    page.setFileName("page.bmp");
    // Setting the name drops the old pixels at once, even when the name is the same; the file is
    // read only at the next paint.
    EXPECT_EQ(page.getBitmap(), nullptr);
    EXPECT_EQ(painted(), blue);
    EXPECT_NE(page.getBitmap(), nullptr);
}

TEST_F(CBmpWndTest, NamesThatGiveNoPicture) {
    writeSolid("real.bmp", 8, 8, *wxRED);
    wxImage(8, 8).SaveFile((folder.path() / "photo.jpeg").string(), wxBITMAP_TYPE_JPEG);
    testsupport::writeFile(folder.path() / "broken.bmp", "BM not a bitmap");
    struct Case {
        const char* name;
        bool answer;
    };
    // An answer of true does not promise a picture: both JPEG names answer true here, one for a
    // missing file, yet getBitmap and getImage stay null. Callers have to look at the pointers.
    for (const Case& c : {Case {"", false}, Case {"missing.bmp", false}, Case {"broken.bmp", false},
                          Case {"photo.jpeg", true}, Case {"missing.jpg", true}}) {
        SCOPED_TRACE(c.name);
        CBmpWnd bmp;
        bmp.setFileName(c.name);
        EXPECT_EQ(bmp.loadPicture(), c.answer);
        EXPECT_EQ(bmp.getBitmap(), nullptr) << "\".jpeg\" ends in PEG: no picture kind";
        EXPECT_EQ(bmp.getImage(), nullptr);
    }
}

// Switches from JPEG to BMP and back, because the two keep their pixels in different places: the
// picture object holds a JPEG's, the window owns a BMP's. The sizes 20 x 10 and 16 x 12 tell which
// one is loaded.
TEST_F(CBmpWndTest, NewFileNameDropsOnlyTheWindowsOwnPixels) {
    writeSolid("page.bmp", 16, 12, *wxRED);
    wxImage photo(20, 10);
    photo.SetRGB(wxRect(0, 0, 20, 10), 0, 160, 0);
    ASSERT_TRUE(photo.SaveFile((folder.path() / "photo.JPG").string(), wxBITMAP_TYPE_JPEG));

    CBmpWnd bmp;
    bmp.setFileName("photo.JPG");
    ASSERT_TRUE(bmp.loadPicture());
    ASSERT_NE(bmp.getImage(), nullptr);
    EXPECT_FALSE(bmp.ownsBitmap());
    EXPECT_EQ(bmp.getImage(), bmp.picture().bitmap()) << "the picture object holds a JPEG's pixels";
    EXPECT_EQ(bmp.getWidth(), 20);

    bmp.setFileName("page.bmp");
    // Only the window's pointer is cleared by the new name; the JPEG's pixels stay with the
    // picture object, so freeing them here as well would free them twice.
    EXPECT_EQ(bmp.getImage(), nullptr);
    EXPECT_TRUE(bmp.picture().hasBitmap()) << "the picture's own bitmap is the picture's to free";
    ASSERT_TRUE(bmp.loadPicture());
    EXPECT_TRUE(bmp.ownsBitmap());
    EXPECT_EQ(bmp.getWidth(), 16);
    EXPECT_EQ(bmp.getHeight(), 12);

    bmp.setFileName("photo.JPG");
    // Checked before the next load: the new name alone has already given up the BMP's pixels.
    EXPECT_FALSE(bmp.ownsBitmap());
    ASSERT_TRUE(bmp.loadPicture());
    EXPECT_EQ(bmp.getImage(), bmp.picture().bitmap());
    EXPECT_EQ(bmp.getBitmap()->GetWidth(), 20);
}

} // namespace
