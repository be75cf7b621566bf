/*
 * Puts the game window on the screen with wxWidgets and turns its events into calls on GameWnd.
 * The constructor only notes the parent and rectangle; create() makes the window and canvas, binds
 * the handlers and shows the result, and the other methods work on that canvas. The handlers reach
 * the game through a shared Link, whose game pointer is cleared when the host goes. Windows are
 * held by weak references, so methods called before create() or after the window is destroyed find
 * null and do nothing or return an empty result.
 */
#include "arena/game/GlGameWindow.h"

#include "arena/game/GameWnd.h"
#include "arena/game/VGGame.h"
#include "hub/app/CQuorvanaApp.h"
#include "hub/app/IdleLoop.h"
#include "hub/input/VirtualKeys.h"
#include "hub/views/CanvasGlContext.h"
#include "platform/MessageBox.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>

// The handle is the wxWindow pointer under another type. It must never be dereferenced as a
// NativeWindow, only turned back by windowOf().
NativeWindow* GlGameWindow::handleOf(wxWindow* window) {
    return reinterpret_cast<NativeWindow*>(window);
}

wxWindow* GlGameWindow::windowOf(NativeWindow* handle) {
    return reinterpret_cast<wxWindow*>(handle);
}

GlGameWindow::GlGameWindow(wxWindow* parent, const WindowRect& rect) : m_parent(parent), m_rect(rect) {}

GlGameWindow::~GlGameWindow() {
    // A frame goes at the next idle time: no event reaches the game window meanwhile.
    m_link->window = nullptr;
    // Null if wxWidgets has already destroyed the window, for instance along with its parent. The
    // canvas is a child of m_top and goes with it.
    if (m_top) {
        m_top->Destroy();
    }
}

void GlGameWindow::create(GameWnd& window, bool fullScreen) {
    m_link->window = &window;
    m_fullScreen = fullScreen;
    (void)CanvasGlContext::install();
    // m_parent is a weak reference: a parent destroyed before this call leads to a top-level
    // frame. For a child the size comes from the edges, so left 10 and right 330 give a width of
    // 320.
    if (m_parent) {
        m_top = new wxWindow(m_parent, wxID_ANY, wxPoint(m_rect.left, m_rect.top),
                             wxSize(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top));
    } else {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(VGGame::windowTitle),
                                  wxPoint(left, top), wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        // Sizes the inside of the frame; the caption and borders come on top of it.
        frame->SetClientSize(clientWidth, clientHeight);
        m_top = frame;
    }
    // With wxWANTS_CHARS, keys such as Tab and Enter reach the canvas as key events and are not
    // used up for moving between controls.
    m_canvas = new wxGLCanvas(m_top, wxID_ANY, CanvasGlContext::canvasAttributes(), wxPoint(0, 0),
                              m_top->GetClientSize(), wxWANTS_CHARS);
    // Filled in before bindEvents(), as the size handler needs both to fit the canvas to the
    // window.
    m_link->top = m_top;
    m_link->canvas = m_canvas;
    bindEvents();
    // GL draws only on a canvas that is on the screen: the window shows at once, as it is made.
    m_top->Show();
    if (m_fullScreen) {
        // The cast fails for a child window, so only a frame goes full screen.
        if (auto* frame = dynamic_cast<wxFrame*>(m_top.get())) {
            frame->ShowFullScreen(true);
        }
    }
    m_top->Update();
}

void GlGameWindow::bindEvents() {
    // The handlers hold the link, not this host, which may go before the window does.
    const std::shared_ptr<Link> link = m_link;
    wxGLCanvas* canvas = m_canvas;
    wxWindow* top = m_top;
    canvas->Bind(wxEVT_KEY_DOWN, [link](wxKeyEvent& event) {
        const int key = virtualKeyOf(event);
        // Keys without a virtual-key code are left to wxWidgets.
        if (link->window == nullptr || key == 0) {
            event.Skip();
            return;
        }
        // The key table is read before onKeyDown() changes it: the first press finds the key up
        // and gives false, and the repeats of a held key give true.
        link->window->onKeyDown(key, link->window->keys().isDown(key));
    });
    canvas->Bind(wxEVT_KEY_UP, [link](wxKeyEvent& event) {
        const int key = virtualKeyOf(event);
        if (link->window != nullptr && key != 0) {
            link->window->onKeyUp(key);
        }
    });
    canvas->Bind(wxEVT_KILL_FOCUS, [link](wxFocusEvent& event) {
        if (link->window != nullptr) {
            link->window->onFocusLost();
        }
        event.Skip();
    });
    // Makes one handler for each button and direction. The numbers match
    // InputManager::MouseButton: 0 left, 1 right, 2 middle.
    const auto button = [link](int number, bool down) {
        return [link, number, down](wxMouseEvent&) {
            if (link->window != nullptr) {
                link->window->onMouseButton(number, down);
            }
        };
    };
    canvas->Bind(wxEVT_LEFT_DOWN, button(0, true));
    canvas->Bind(wxEVT_LEFT_UP, button(0, false));
    canvas->Bind(wxEVT_RIGHT_DOWN, button(1, true));
    canvas->Bind(wxEVT_RIGHT_UP, button(1, false));
    canvas->Bind(wxEVT_MIDDLE_DOWN, button(2, true));
    canvas->Bind(wxEVT_MIDDLE_UP, button(2, false));
    canvas->Bind(wxEVT_MOTION, [link](wxMouseEvent& event) {
        if (link->window == nullptr || !link->window->onMouseMove(event.GetX(), event.GetY())) {
            event.Skip();
        }
    });
    // The frames cover the whole canvas: nothing is erased or painted in between.
    canvas->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // A paint handler has to create a wxPaintDC even if it draws nothing; otherwise the area may
    // stay marked as unpainted and the paint event may come again and again.
    canvas->Bind(wxEVT_PAINT, [canvas](wxPaintEvent&) { wxPaintDC dc(canvas); });
    top->Bind(wxEVT_SIZE, [link](wxSizeEvent& event) {
        // The canvas is resized first, because GameWnd::onSize() may ask this host for the
        // canvas's new size.
        if (link->canvas && link->top) {
            link->canvas->SetSize(link->top->GetClientSize());
        }
        if (link->window != nullptr) {
            link->window->onSize();
        }
        event.Skip();
    });
    top->Bind(wxEVT_MOVE, [link](wxMoveEvent& event) {
        if (link->window != nullptr) {
            link->window->onMove();
        }
        event.Skip();
    });
    top->Bind(wxEVT_CLOSE_WINDOW, [link](wxCloseEvent& event) {
        // The game takes its window down when it ends; closing only asks it to end.
        if (link->window != nullptr && event.CanVeto()) {
            event.Veto();
            link->window->onClose();
            return;
        }
        event.Skip();
    });
}

void GlGameWindow::show() {
    if (!m_top) {
        return;
    }
    m_top->Show();
    m_top->Raise();
    if (m_canvas) {
        // The key handlers are bound to the canvas, so the canvas needs the focus, not the frame
        // around it.
        m_canvas->SetFocus();
    }
}

GameWindowHost::Rect GlGameWindow::clientRect() const {
    if (!m_canvas) {
        return {};
    }
    const wxSize size = m_canvas->GetClientSize();
    return {0, 0, size.GetWidth(), size.GetHeight()};
}

GameWindowHost::Rect GlGameWindow::clientOnScreen() const {
    if (!m_canvas) {
        return {};
    }
    const wxPoint at = m_canvas->GetScreenPosition();
    const wxSize size = m_canvas->GetClientSize();
    return {at.x, at.y, size.GetWidth(), size.GetHeight()};
}

int GlGameWindow::displayDepth() const {
    return wxDisplayDepth();
}

// create() ignores the result of installing the context, so this is how a caller learns whether
// there is one to draw with.
bool GlGameWindow::hasContext() const {
    return CanvasGlContext::instance() != nullptr && m_canvas;
}

bool GlGameWindow::makeCurrent() {
    CanvasGlContext* context = CanvasGlContext::instance();
    return context != nullptr && m_canvas && context->makeCurrentOn(*m_canvas);
}

void GlGameWindow::swapBuffers() {
    if (m_canvas) {
        m_canvas->SwapBuffers();
    }
}

void GlGameWindow::hideCursor(bool hidden) {
    if (m_canvas) {
        // wxNullCursor gives the canvas its default cursor back.
        m_canvas->SetCursor(hidden ? wxCursor(wxCURSOR_BLANK) : wxNullCursor);
    }
}

void GlGameWindow::showErrorBox(const std::string& text, const std::string& caption) {
    // The box's own loop must not run game frames under it.
    auto* app = dynamic_cast<CQuorvanaApp*>(wxTheApp);
    IdleLoop* loop = app != nullptr ? app->idleLoop() : nullptr;
    if (loop == nullptr) {
        platform::messageBox(text, caption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
        return;
    }
    // The hold lasts until the end of the function, and so until the box is closed. Under an
    // application without this idle loop the box is shown above without a hold.
    const IdleLoop::PassHold hold(*loop);
    platform::messageBox(text, caption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
}

void GlGameWindow::postKeyDown(int virtualKey) {
    if (!m_canvas) {
        return;
    }
    // Delivered later, as a posted message is, never inside the handler that posts it.
    m_canvas->CallAfter([link = m_link, virtualKey] {
        if (link->window != nullptr) {
            link->window->onKeyDown(virtualKey, false);
        }
    });
}
