// The one wx application of the hub's display tests: every test file of the program shares it.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Window shapes need X11 (the program sets the same before GTK starts).
        setenv("GDK_BACKEND", "x11", 1);
        static char name[] = "hub_guitests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
