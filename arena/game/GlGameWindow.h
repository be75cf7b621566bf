#pragma once
// The game window on the screen: a frame titled "WUBNova War Game " with an 800 × 600 client area
// at 100,100 (or, in the demo, a child window of the given parent), holding a GL canvas on the
// process's one GL context. Its key, focus, mouse, size, move and close events go to the game
// window.

#include "arena/game/GameWindowHost.h"
#include "core/events/WindowRect.h"

#include <wx/glcanvas.h>
#include <wx/weakref.h>

#include <memory>

class NativeWindow;

class GlGameWindow : public GameWindowHost {
public:
    static constexpr int left = 100;
    static constexpr int top = 100;
    static constexpr int clientWidth = 800;
    static constexpr int clientHeight = 600;

    // The game events carry windows as opaque handles.
    static NativeWindow* handleOf(wxWindow* window);
    static wxWindow* windowOf(NativeWindow* handle);

    // A top-level frame without a parent; a child window of parent at rect otherwise.
    explicit GlGameWindow(wxWindow* parent = nullptr, const WindowRect& rect = {});
    ~GlGameWindow() override;

    void create(GameWnd& window, bool fullScreen) override;
    void show() override;
    Rect clientRect() const override;
    Rect clientOnScreen() const override;
    int displayDepth() const override;
    bool hasContext() const override;
    [[nodiscard]] bool makeCurrent() override;
    void swapBuffers() override;
    void hideCursor(bool hidden) override;
    void showErrorBox(const std::string& text, const std::string& caption) override;
    void postKeyDown(int virtualKey) override;

    // The window made by create(): the frame, or the child window in the demo.
    wxWindow* window() const { return m_top; }
    wxGLCanvas* canvas() const { return m_canvas; }

private:
    // What the window's handlers reach; the game window is cleared when this host goes.
    struct Link {
        GameWnd* window {nullptr};
        wxWeakRef<wxWindow> top;
        wxWeakRef<wxGLCanvas> canvas;
    };

    void bindEvents();

    std::shared_ptr<Link> m_link {std::make_shared<Link>()};
    wxWeakRef<wxWindow> m_parent;
    WindowRect m_rect;
    wxWeakRef<wxWindow> m_top;
    wxWeakRef<wxGLCanvas> m_canvas;
    bool m_fullScreen {false};
};
