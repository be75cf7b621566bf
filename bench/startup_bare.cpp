// The smallest program that shows one frame: the yardstick of the start-up benchmark. Prints
// "first paint" when its frame is first painted, then ends.

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <cstdio>

class BareApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(800, 600));
        frame->Bind(wxEVT_PAINT, [this, frame](wxPaintEvent&) {
            wxPaintDC dc(frame);
            if (!m_painted) {
                m_painted = true;
                std::printf("first paint\n");
                std::fflush(stdout);
                CallAfter([frame] { frame->Destroy(); });
            }
        });
        frame->Show();
        return true;
    }

private:
    bool m_painted {false};
};

wxIMPLEMENT_APP(BareApp);
