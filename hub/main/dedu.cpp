// The program: the hub, or with "/3rIdazu" the desktop agent alone.

#include "hub/app/CQuorvanaApp.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // Shaped windows need X11; GTK must not pick another backend.
    ::setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new CQuorvanaApp()); // the toolkit owns and deletes the application object
    return wxEntry(argc, argv);
}
