/*
 * Draws and runs a skinned child window inside a host's area: a caption with title and icons, a
 * coloured border, and one view filling the client rectangle. A skin file supplies colours,
 * pictures, font and widths, and ChildFrameLayout turns these and the window size into the
 * rectangles that painting, hit tests and view placement share. The host decides which child is
 * active or maximised; mouse handlers ask it for changes, and onSize passes the outcome on to the
 * main frame. The painted frame is cached by size and active state, so a change of skin must drop
 * the cache.
 */
#include "hub/views/CChildFrame.h"

#include "hub/drawing/FontFaces.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinFile.h"
#include "hub/frame/SkinPicture.h"
#include "hub/views/CaptionRaster.h"
#include "hub/views/ChildFrameHost.h"

#include "platform/FileSystem.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace {

wxColour readColour(const IniFile& file, const char* key, const wxColour& otherwise) {
    const Vec3d value = file.readVector(CChildFrame::skinSection, key,
                                        Vec3d(otherwise.Red(), otherwise.Green(), otherwise.Blue()));
    // Going through int drops the fraction and then keeps the low eight bits, so 127.9 becomes 127
    // and 300 becomes 44. A direct conversion from an out-of-range double would be undefined.
    const auto component = [](double v) { return static_cast<unsigned char>(static_cast<int>(v)); };
    return wxColour(component(value.x), component(value.y), component(value.z));
}

// A missing key reads as 0, which the callers take as "not set".
int readNumber(const IniFile& file, const char* key) {
    return skin::skinNumber(file.readString(CChildFrame::skinSection, key, "0"));
}

wxImage readPicture(const IniFile& file, const std::string& folder, const char* key, const char* otherwise) {
    const std::string name = file.readString(CChildFrame::skinSection, key, otherwise);
    if (name.empty()) {
        return wxImage();
    }
    // Folder and name are joined as they are, so the folder must bring its own trailing separator.
    // A picture that fails to load gives an invalid image, just like an empty name.
    const auto picture = skin::loadPicture(platform::fs::resolvePath(folder + name));
    return picture ? caption::toWxImage(*picture) : wxImage();
}

// An invalid image counts as zero wide, so a skin without a picture still gets a layout.
int widthOf(const wxImage& image) {
    return image.IsOk() ? image.GetWidth() : 0;
}
int heightOf(const wxImage& image) {
    return image.IsOk() ? image.GetHeight() : 0;
}

} // namespace

CChildFrame::CChildFrame(ChildFrameHost& host, const std::string& skinFile, const wxString& title,
                         const wxRect& rect)
    : wxWindow(host.area(), wxID_ANY, rect.GetPosition(), rect.GetSize(),
               wxBORDER_NONE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE),
      m_host(&host), m_title(title) {
    // onPaint covers the whole window itself, so the background is not erased first, which would
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    readSkin(skinFile);
    Bind(wxEVT_PAINT, &CChildFrame::onPaint, this);
    Bind(wxEVT_SIZE, &CChildFrame::onSize, this);
    Bind(wxEVT_MOVE, &CChildFrame::onMove, this);
    Bind(wxEVT_LEFT_DOWN, &CChildFrame::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CChildFrame::onLeftDoubleClick, this);
    Bind(wxEVT_MOTION, &CChildFrame::onMotion, this);
    Bind(wxEVT_LEFT_UP, &CChildFrame::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CChildFrame::onCaptureLost, this);
    Bind(wxEVT_CHILD_FOCUS, &CChildFrame::onChildFocus, this);
}

CChildFrame::~CChildFrame() {
    // A frame can be destroyed in the middle of a drag, and wxWidgets does not allow a window to
    // go while it holds the mouse capture.
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void CChildFrame::readSkin(const std::string& skinFile) {
    const IniFile file(skinFile);
    const std::string folder = skin::folderOf(skinFile);
    m_frameColor = readColour(file, "FrameColor", wxColour(0, 0, 96));
    m_borderActiveColor = readColour(file, "BorderActiveColor", wxColour(0, 0, 196));
    m_borderInactiveColor = readColour(file, "BorderInactiveColor", wxColour(108, 108, 196));
    // The icons have no default file and may be absent, whereas the captions below fall back to
    // fixed file names.
    m_closeIcon = readPicture(file, folder, "CloseIconFileName", "");
    m_maxIcon = readPicture(file, folder, "MaxIconFileName", "");
    m_captionActive = readPicture(file, folder, "CaptionActiveFileName", "CaptionActive.bmp");
    m_captionInactive = readPicture(file, folder, "CaptionInactiveFileName", "CaptionInactive.bmp");
    m_fontName = file.readString(skinSection, "FontName", "");
    m_fontHeight = readNumber(file, "FontHeight");
    m_fontActiveColor = readColour(file, "FontActiveColor", wxColour(0, 0, 0));
    m_fontInactiveColor = readColour(file, "FontInactiveColor", wxColour(0, 0, 0));
    m_fontBold = readNumber(file, "FontBold");
    const int frameX = readNumber(file, "FrameX");
    const int borderX = readNumber(file, "borderX");
    // Zero, whether written in the skin or from a missing key, selects the system width.
    m_frameWidth = frameX != 0 ? frameX : ChildFrameLayout::systemFrameWidth;
    m_borderWidth = borderX != 0 ? borderX : ChildFrameLayout::systemBorderWidth;

    // Both icons take the close icon's size.
    m_iconWidth = widthOf(m_closeIcon);
    m_iconHeight = heightOf(m_closeIcon);
    m_captionActiveWidth = widthOf(m_captionActive);
    m_captionActiveHeight = heightOf(m_captionActive);
    m_captionInactiveWidth = widthOf(m_captionInactive);
    m_captionInactiveHeight = heightOf(m_captionInactive);

    // Must follow the widths and icon sizes above, since layout() computes from them.
    const ChildFrameLayout computed = layout();
    m_closeRect = computed.closeRect;
    m_maxRect = computed.maxRect;
    // The cache is checked only against size and active state, so without this a new skin at the
    // same size would keep showing the old picture.
    m_frameCache = wxBitmap();
    layoutView();
    Refresh();
}

ChildFrameLayout CChildFrame::layout() const {
    return ChildFrameLayout::compute(GetSize(), m_frameWidth, m_borderWidth,
                                     wxSize(m_iconWidth, m_iconHeight));
}

void CChildFrame::setView(wxWindow* view) {
    m_view = view;
    layoutView();
}

void CChildFrame::layoutView() {
    if (wxWindow* view = m_view.get()) {
        // A frame smaller than its borders can yield a negative client size. It is raised to 0
        // because wxWidgets reads -1 as "default" rather than as a size.
        wxRect client = layout().client;
        client.width = std::max(0, client.width);
        client.height = std::max(0, client.height);
        view->SetSize(client);
    }
}

void CChildFrame::setActive(bool active) {
    const int state = active ? 1 : 0;
    // Repaints only on a real change, so repeated activation by clicks and focus events costs
    // nothing.
    if (state != m_active) {
        m_active = state;
        Refresh();
    }
}

// The title is not part of the cached picture, so a repaint is enough and the cache stays valid.
void CChildFrame::SetLabel(const wxString& label) {
    m_title = label;
    Refresh();
}

// The host restores the frame while it still exists, and only then is it destroyed. Destroy
// deletes a child window at once, so nothing may touch the object afterwards.
void CChildFrame::closeFrame() {
    Hide();
    if (m_host != nullptr) {
        m_host->restore(*this);
    }
    Destroy();
}

wxBitmap CChildFrame::frameBitmap(const ChildFrameLayout& layout) {
    const wxSize size = GetSize();
    const bool active = isActive();
    if (m_frameCache.IsOk() && m_cacheSize == size && m_cacheActive == active) {
        return m_frameCache;
    }
    // The pixels are left uninitialised because the fill on the next line covers all of them.
    wxImage picture(std::max(1, size.x), std::max(1, size.y), false);
    caption::fillRect(picture, wxRect(picture.GetSize()), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    for (const wxRect& strip : layout.band) {
        caption::fillRect(picture, strip, active ? m_borderActiveColor : m_borderInactiveColor);
    }
    // The outer border first, then the marks on it, then the caption's and client's edges.
    for (std::size_t i = 0; i < 4 && i < layout.frameColour.size(); ++i) {
        caption::fillRect(picture, layout.frameColour[i], m_frameColor);
    }
    for (const wxRect& mark : layout.marks) {
        caption::fillRect(picture, mark, *wxBLACK);
    }
    for (std::size_t i = 4; i < layout.frameColour.size(); ++i) {
        caption::fillRect(picture, layout.frameColour[i], m_frameColor);
    }
    // Caption and icons come after the coloured edges, so they end up on top where they overlap.
    caption::stretchTopLeft(picture, layout.caption, active ? m_captionActive : m_captionInactive);
    caption::mergePaint(picture, m_closeIcon, layout.closeIcon);
    caption::mergePaint(picture, m_maxIcon, layout.maxIcon);
    m_frameCache = wxBitmap(picture);
    m_cacheSize = size;
    m_cacheActive = active;
    return m_frameCache;
}

void CChildFrame::drawTitle(wxDC& dc, const ChildFrameLayout& layout) {
    const wxRect area = layout.titleArea;
    if (area.width <= 0 || area.height <= 0 || m_title.empty()) {
        return;
    }
    // The skin's height is in pixels and its sign is dropped, so -12 and 12 give the same font.
    // Zero falls back to the normal font's point size.
    wxFontInfo info = m_fontHeight != 0 ? wxFontInfo(wxSize(0, std::abs(m_fontHeight)))
                                        : wxFontInfo(wxNORMAL_FONT->GetPointSize());
    if (!m_fontName.empty()) {
        info.FaceName(wxString::FromUTF8(drawing::installedFace(m_fontName)));
    }
    if (m_fontBold != 0) {
        info.Bold();
    }
    dc.SetFont(wxFont(info));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(isActive() ? m_fontActiveColor : m_fontInactiveColor);
    const wxFontMetrics metrics = dc.GetFontMetrics();
    // Centres the text by its metrics: area y 4 and height 20 with descent 3, internal leading 3
    // and ascent 13 leave 2, halved to 1, so the top is 5.
    const int top =
        area.y + (area.height - metrics.descent - metrics.internalLeading - metrics.ascent + 1) / 2;
    const int width = dc.GetTextExtent(m_title).x;
    // A title that fits is centred: area x 10, width 101 and text width 40 give 10 + 50 - 20 = 40.
    // A wider one starts at the left edge and is clipped, so its beginning stays readable.
    const int left = width <= area.width ? area.x + area.width / 2 - width / 2 : area.x;
    wxDCClipper clip(dc, area);
    dc.DrawText(m_title, left, top);
}

void CChildFrame::drawFrame(wxDC& dc) {
    const ChildFrameLayout computed = layout();
    // The hit rectangles come from the same layout that is drawn, so clicks match what is on
    // screen.
    m_closeRect = computed.closeRect;
    m_maxRect = computed.maxRect;
    dc.DrawBitmap(frameBitmap(computed), 0, 0, false);
    drawTitle(dc, computed);
}

void CChildFrame::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    drawFrame(dc);
}

void CChildFrame::onSize(wxSizeEvent&) {
    const ChildFrameLayout computed = layout();
    m_closeRect = computed.closeRect;
    m_maxRect = computed.maxRect;
    layoutView();
    Refresh();
    // The main frame learns of maximising here, not in toggleMaximised. A child that is neither
    // maximised nor active says nothing, so it cannot overwrite the state of the one that counts.
    if (m_host != nullptr && m_host->maximisedChild() == this) {
        m_maximised = true;
        tellMainFrame(true);
    } else if (m_host != nullptr && m_host->activeChild() == this) {
        m_maximised = false;
        tellMainFrame(false);
    }
    // Very small client areas are not reported: one 9 pixels high is skipped, one 10 high is
    // passed on.
    if (m_viewReady && computed.client.width >= 1 && computed.client.height >= 10 && onViewAreaChanged) {
        onViewAreaChanged();
    }
}

void CChildFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const wxPoint before = GetPosition();
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
    // Sends the move event itself when the position has really changed, so onMove has already run
    // by the time the call returns.
    if (GetPosition() != before) {
        wxMoveEvent moved(GetPosition(), GetId());
        moved.SetEventObject(this);
        HandleWindowEvent(moved);
    }
}

void CChildFrame::onMove(wxMoveEvent& event) {
    event.Skip();
    // The view keeps its place within the frame and so gets no move event of its own; the callback
    // tells it that its place in the host's area has changed.
    if (m_view.get() != nullptr && onViewAreaChanged) {
        onViewAreaChanged();
    }
}

void CChildFrame::tellMainFrame(bool childMaximised) {
    auto* main = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    if (main == nullptr) {
        return;
    }
    // A skin without the button must not end in an exception inside a size event.
    if (main->findButton(CMainFrame::restoreButton) != nullptr) {
        main->enableButton(CMainFrame::restoreButton, childMaximised);
    }
    // Told even when the skin has no restore button.
    main->setChildMaximised(childMaximised);
}

bool CChildFrame::inCaption(wxPoint point) const {
    const wxRect captionBand = layout().caption;
    // GetBottom() and GetRight() are the last pixels inside, so both tests include them: y 4 and
    // height 20 accept rows 4 to 23.
    return point.y >= captionBand.y && point.y < captionBand.GetBottom() + 1 && point.x >= captionBand.x &&
           point.x <= captionBand.GetRight();
}

void CChildFrame::onLeftDown(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    // The icon rectangles are relative to the client origin, while inCaption takes window
    // coordinates, so both forms of the point are needed.
    const wxPoint client = point - ChildFrameLayout::clientOrigin(m_frameWidth);
    if (m_host != nullptr) {
        m_host->activate(*this);
    }
    // Posted: the frame may be gone or resized before this handler returns otherwise.
    if (ChildFrameLayout::contains(m_maxRect, client)) {
        CallAfter(&CChildFrame::toggleMaximised);
    } else if (ChildFrameLayout::contains(m_closeRect, client)) {
        CallAfter(&CChildFrame::closeFrame);
    }
    // A maximised frame fills its area and is not dragged.
    if (inCaption(point) && !(m_host != nullptr && m_host->maximisedChild() == this)) {
        m_drag.start(*this, wxGetMousePosition());
    }
}

void CChildFrame::onLeftDoubleClick(wxMouseEvent& event) {
    if (inCaption(event.GetPosition())) {
        CallAfter(&CChildFrame::toggleMaximised);
    }
}

void CChildFrame::toggleMaximised() {
    if (m_host == nullptr) {
        return;
    }
    // Asks the host rather than m_maximised, which is only updated when a size event arrives.
    if (m_host->maximisedChild() == this) {
        m_host->restore(*this);
    } else {
        m_host->maximise(*this);
    }
}

void CChildFrame::onMotion(wxMouseEvent& event) {
    if (!m_drag.active()) {
        event.Skip();
        return;
    }
    // The frame can become maximised with a drag still active, since toggleMaximised is posted and
    // runs after the press; such a drag must not move it.
    if (m_host != nullptr && m_host->maximisedChild() == this) {
        return;
    }
    wxPoint to = m_drag.target();
    if (wxWindow* area = GetParent()) {
        const wxSize room = area->GetClientSize() - GetSize();
        // Keeps the frame inside the area: 800 wide with a frame of 300 leaves 500, so 620 becomes
        // 500. A frame larger than the area leaves negative room, and the inner max keeps the
        // upper bound at 0, as std::clamp needs bounds in order.
        to.x = std::clamp(to.x, 0, std::max(0, room.x));
        to.y = std::clamp(to.y, 0, std::max(0, room.y));
    }
    if (to != GetPosition()) {
        Move(to);
    }
}

void CChildFrame::onLeftUp(wxMouseEvent& event) {
    if (!m_drag.active()) {
        event.Skip();
        return;
    }
    // Applies the release position first, while the drag is still active; after the end onMotion
    // would ignore it.
    onMotion(event);
    m_drag.end(*this);
}

void CChildFrame::onCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone here, so the drag is cancelled rather than ended, and the frame
    // stays where the last motion put it.
    m_drag.cancel();
}

void CChildFrame::onChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    if (m_host != nullptr) {
        // Focus given to the view or anything inside it activates the frame too, not only a click
        // on its border.
        m_host->activate(*this);
    }
}
