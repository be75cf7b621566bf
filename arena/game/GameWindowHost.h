#pragma once
// What the game window needs of the window system: the native window with its GL canvas (or a
// fake of it in tests). The game window keeps the logic; the host only answers and acts.

#include <string>

class GameWnd;

class GameWindowHost {
public:
    struct Rect {
        int x {0};
        int y {0};
        int width {0};
        int height {0};
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    GameWindowHost() = default;
    GameWindowHost(const GameWindowHost&) = delete;
    GameWindowHost& operator=(const GameWindowHost&) = delete;
    // Takes the native window down; no event reaches the game window afterwards.
    virtual ~GameWindowHost() = default;

    // Makes the native window and starts sending its events to window. fullScreen covers the
    // screen without changing its mode.
    virtual void create(GameWnd& window, bool fullScreen) = 0;
    virtual void show() = 0;
    // The client area: its size (x, y 0) and where it lies on the screen.
    virtual Rect clientRect() const = 0;
    virtual Rect clientOnScreen() const = 0;
    // Bits per pixel of the display.
    virtual int displayDepth() const = 0;
    // Whether a GL context exists for the canvas; makeCurrent makes it current there.
    virtual bool hasContext() const = 0;
    [[nodiscard]] virtual bool makeCurrent() = 0;
    // Shows what was copied to the canvas's back buffer.
    virtual void swapBuffers() = 0;
    // The blank cursor over the window, or the normal one.
    virtual void hideCursor(bool hidden) = 0;
    // A modal error box; no game pass runs while it is up.
    virtual void showErrorBox(const std::string& text, const std::string& caption) = 0;
    // Delivers a key press to the window later, from the window system's queue.
    virtual void postKeyDown(int virtualKey) = 0;
};
