// The one wx application of the online services' display tests, with the environment WebKit
// needs under a virtual X server (the program sets the same before GTK starts).

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("GDK_BACKEND", "x11", 1);
        static char name[] = "online_guitests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override { wxEntryCleanup(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
