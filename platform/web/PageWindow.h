#pragma once
// One web page shown in a child window: the interface every module that shows a page uses. The
// program's page windows run WebKit (createPageWindow); tests use a fake that records what was
// asked of it and plays navigations and clicks.

#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::web {

// The values of a page's hidden inputs at the moment of a click, by id (or name when the input
// has no id). Capped in total size, so a page cannot flood the program through a click.
using HiddenInputs = std::map<std::string, std::string>;
constexpr std::size_t maxHiddenInputsBytes = 64 * 1024;

// Window events a page reports, numbered as the pages' event identifiers.
enum class WindowEvent : long {
    unload = 1008,
    focus = 0x80010001L,
    blur = 0x80010000L,
    error = 1002,
    resize = 1016,
    scroll = 1014,
    beforeUnload = 1017,
    help = 0x8001000AL,
};

enum class NavigationDecision { allow, cancel };

// What a page window tells its owner. Every call comes on the user-interface thread; none runs
// inside a call of the owner into the window. Hooks are free to be left out.
struct PageEvents {
    // Before the main frame goes to url; cancel keeps the current page. Must decide at once:
    // anything that waits for the user (a dialog) goes through PageWindow::post.
    std::function<NavigationDecision(const std::string& url)> beforeNavigate;
    // The main frame committed to url (after redirects).
    std::function<void(const std::string& url)> navigateComplete;
    // The main frame's document has loaded.
    std::function<void(const std::string& url)> documentComplete;
    // A bound element (see bindElements) was clicked.
    std::function<void(const std::string& element, const HiddenInputs& inputs)> elementClicked;
    std::function<void(WindowEvent event)> windowEvent;
    // The page called mainApp.<method>(argument) (see exposeMainApp).
    std::function<void(const std::string& method, const std::string& argument)> mainAppCall;
};

class PageWindow {
public:
    virtual ~PageWindow() = default;

    // The window to place and size; null for a fake.
    virtual wxWindow* window() = 0;

    // Goes to an address: a web URL as it stands, or a local path ('\' or '/', any letter case,
    // an optional "?query"), which becomes a file:// URL of the file found by resolvePath. With
    // noHistory the page does not stay in the back/forward list.
    virtual void navigate(const std::string& address, bool noHistory) = 0;

    // Goes back one page in the history; nothing when there is none.
    virtual void goBack() = 0;

    // Runs a statement in the page, after the ones before it; nothing comes back.
    virtual void runScript(const std::string& statement) = 0;

    // Runs the continuation on the user-interface thread after the current event is handled,
    // unless the window is gone by then.
    virtual void post(std::function<void()> continuation) = 0;

    // The receiver of the window's events, held weakly: a receiver that is gone gets nothing.
    virtual void setEvents(std::weak_ptr<const PageEvents> events) = 0;

    // Elements whose clicks are reported, found by id first, then by name (the first of that
    // name), in every document loaded from now on and in the current one.
    virtual void bindElements(const std::vector<std::string>& elements) = 0;

    // Gives the pages loaded from now on (and the current one) the script object "mainApp".
    virtual void exposeMainApp(bool expose) = 0;

    // The address of the document shown now, as the browser spells it; empty before the first.
    virtual std::string currentUrl() const = 0;
};

// A page window on WebKit as a child of parent. Drops of files onto it are refused. WebKit lives
// in a module of its own, loaded with the first page window; null when that module cannot be
// loaded (pageWindowsUnavailable tells why).
std::unique_ptr<PageWindow> createPageWindow(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                             const wxSize& size, const std::string& name);
// Why no page window can be made; empty while they can (or before the first was asked for).
std::string pageWindowsUnavailable();

// The URL navigate goes to for an address (see PageWindow::navigate).
std::string pageUrlFor(const std::string& address);
using PageUrlFor = std::string (*)(const std::string& address);

} // namespace platform::web
