// The smallest program that shows one frame: the yardstick of the start-up and memory benchmarks.
// Prints "first paint" when its frame is first painted, then ends (with BARE_STAY set, it stays
// until it is ended).

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>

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
                if (std::getenv("BARE_STAY") == nullptr) {
                    CallAfter([frame] { frame->Destroy(); });
                }
            }
        });
        frame->Show();
        return true;
    }

private:
    bool m_painted {false};
};

wxIMPLEMENT_APP(BareApp);
