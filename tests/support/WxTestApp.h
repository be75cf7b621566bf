#pragma once
// The one wx application of a display test program, made before its first test and ended after
// its last, with the environment the program sets before GTK starts (window shapes and WebKit
// need X11). Each display test program registers it once:
//     const auto* const app = testsupport::addWxTestApp("hub_guitests");

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace testsupport {

class WxTestApp : public ::testing::Environment {
public:
    explicit WxTestApp(std::string programName) : m_name(std::move(programName)) {}

    void SetUp() override {
        setenv("GDK_BACKEND", "x11", 1);
        // The toolkit may keep the arguments: they live as long as the application.
        m_argv[0] = m_name.data();
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, m_argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }

private:
    std::string m_name;
    char* m_argv[2] {nullptr, nullptr};
};

inline const ::testing::Environment* addWxTestApp(const char* programName) {
    return ::testing::AddGlobalTestEnvironment(new WxTestApp(programName));
}

} // namespace testsupport
