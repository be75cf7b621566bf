/*
 * Paints the series page and keeps the viewers and the information card in step with it. Cells are
 * computed from the current client size whenever they are needed, so painting, hit testing and
 * viewer placement follow a resize without stored positions. setSeries prepares the label colours,
 * and paintPage then draws the labels over the picture, or the title when no series is set. A
 * pointer move over a cell stores the card's texts and starts a timer; the card appears when the
 * timer ends with the pointer still in place.
 */
#include "hub/album/SeriesWnd.h"

#include "hub/album/WubCard.h"
#include "hub/app/MainFrameButtons.h"
#include "hub/drawing/FontFaces.h"
#include "hub/drawing/WrappedText.h"
#include "hub/frame/SkinPicture.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/CQuorvanaView.h"
#include "hub/views/ChildFrameHost.h"
#include "hub/views/ViewCharacter.h"
#include "hub/views/ViewerWindows.h"

#include "core/catalogue/FolderName.h"
#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using series_layout::Box;
using series_layout::Cell;

wxRect toRect(const Box& box) {
    return wxRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// "%d%d%d": three integers separated by white space; nothing unless all three are there.
std::optional<wxColour> colourOf(const std::string& text) {
    int red = 0;
    int green = 0;
    int blue = 0;
    // Each %d skips leading white space but not a comma, so "10 20 30" is read while "10,20,30"
    // stops after the first number and gives nothing.
    if (std::sscanf(text.c_str(), "%d%d%d", &red, &green, &blue) != 3) {
        return std::nullopt;
    }
    // The casts keep the low eight bits, so 256 becomes 0.
    return wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                    static_cast<unsigned char>(blue));
}

std::string fileNameLower(const std::string& path) {
    std::string name = fileNameOf(path);
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool isFile(const std::string& path) {
    const auto found = platform::fs::resolveExistingPath(path);
    std::error_code error;
    // The overload with an error code reports a failure as false instead of throwing.
    return found && std::filesystem::is_regular_file(*found, error);
}

wxFont boldFont(int pixelHeight, const std::string& face) {
    // Width 0 leaves the letter width to the font. The height is raised to at least 1 because
    // callers can arrive with less: a first cell under 7 pixels wide gives a label height of 0.
    wxFont font(wxFontInfo(wxSize(0, std::max(1, pixelHeight)))
                    .Bold()
                    .FaceName(wxString::FromUTF8(drawing::installedFace(face))));
    return font;
}

// Centred lines, broken at spaces to the box's width, centred as a block on the box's middle
// and not clipped (a label may reach beyond its cell).
void drawCentredText(wxDC& dc, const std::string& text, const wxRect& box) {
    // Measures with the font selected in dc, so the caller must set the font first.
    const auto measure = [&dc](const std::string& part) {
        return dc.GetTextExtent(wxString::FromUTF8(part)).GetWidth();
    };
    const std::vector<std::string> lines = drawing::wrapWords(text, box.GetWidth(), measure);
    const int lineHeight = dc.GetCharHeight();
    // The offset may be negative: two lines of 16 in a box 22 high start 5 pixels above its top.
    int y = box.GetTop() + (box.GetHeight() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const std::string& line : lines) {
        const wxString shown = wxString::FromUTF8(line);
        const int width = dc.GetTextExtent(shown).GetWidth();
        dc.DrawText(shown, box.GetLeft() + (box.GetWidth() - width) / 2, y);
        y += lineHeight;
    }
}

} // namespace

SeriesWnd::SeriesWnd(std::function<ViewerWindows*()> viewers)
    : m_viewers(std::move(viewers)), m_cardTimer(this, cardTimerId) {}

// The card is a window of its own and would stay on screen after the page, so it is hidden here.
SeriesWnd::~SeriesWnd() {
    m_cardTimer.Stop();
    hideCard();
}

bool SeriesWnd::createPage(wxWindow* parent, const wxRect& rect) {
    if (!Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxCLIP_CHILDREN)) {
        return false;
    }
    // The paint handler covers the page itself; erasing the background first would show as
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Handlers are bound after Create has succeeded, so size events sent during creation do not
    // reach onSize.
    Bind(wxEVT_SIZE, &SeriesWnd::onSize, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        onMouseMove(event.GetX(), event.GetY());
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        onPointerLeft();
        event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (event.GetId() == cardTimerId) {
            onCardTimer();
        }
    });
    return true;
}

void SeriesWnd::setSeries(Series* series) {
    m_series = series;
    if (series == nullptr) {
        return;
    }
    m_seriesAttributeFile = series->getRow().getField(db::SERIES::ATTRFNAME);
    // Only the file names are compared, without folder or case, so the entrance picture is
    // recognised wherever it is stored.
    m_entranceLook = fileNameLower(series->backgroundImagePath()) == fileNameLower(entrancePicture);
    // The defaults are set before the attribute file is read, so a series without that file or
    // without valid colours does not inherit those of the previous one.
    m_labelBackground = wxColour(0, 0, 0);
    m_labelColour = m_entranceLook ? wxColour(255, 255, 0) : wxColour(255, 255, 255);
    // A series row from a package names its file: it must not lead out of the installation.
    if (m_seriesAttributeFile.empty() || !staysInFolder(m_seriesAttributeFile)) {
        return;
    }
    const GlobalControl* root = GlobalControl::current();
    const std::string install = root != nullptr ? root->installPath() : std::string(".");
    const IniFile settings(platform::fs::joinPath(install, m_seriesAttributeFile));
    if (platform::fs::equalsIgnoringCase(settings.readString("MissingWubLook", "Rectangled", "false"),
                                         "true")) {
        // This colour is visible only with the entrance look, since paintLabels fills no box
        // otherwise.
        if (const auto colour = colourOf(settings.readString("MissingWubLook", "Color", ""))) {
            m_labelBackground = *colour;
        }
    }
    if (const auto colour = colourOf(settings.readString("TextProperties", "TextColor", ""))) {
        m_labelColour = *colour;
    }
}

std::optional<Cell> SeriesWnd::typeCell(const WubType& type, int index) const {
    const WubType::PagePlace& place = type.pagePlace();
    const wxSize page = GetClientSize();
    return series_layout::cellOf(series_layout::Place {place.x, place.y, place.width, place.height},
                                 page.GetWidth(), page.GetHeight(), index);
}

// An empty rectangle stands for no cell: no type, no page place, or a place outside the range.
// Callers test for it before moving a window.
wxRect SeriesWnd::cellRect(const Wub& character) const {
    const WubType* type = typeOf(character);
    if (type == nullptr || !type->hasPagePlace()) {
        return wxRect();
    }
    const auto cell = typeCell(*type, character.index());
    return cell ? wxRect(cell->left, cell->top, cell->width, cell->height) : wxRect();
}

// Null when there are no viewer windows or the character has no open viewer.
wxWindow* SeriesWnd::viewerFrameOf(const Wub& character) const {
    ViewerWindows* viewers = m_viewers ? m_viewers() : nullptr;
    CQuorvanaView* view = viewers != nullptr ? viewers->viewOf(character) : nullptr;
    return view != nullptr ? &view->frame() : nullptr;
}

bool SeriesWnd::viewersOpen() const {
    ViewerWindows* viewers = m_viewers ? m_viewers() : nullptr;
    ChildFrameHost* host = viewers != nullptr ? viewers->host() : nullptr;
    return host != nullptr && !host->frames().empty();
}

void SeriesWnd::placeWubFrame(const Wub& character) {
    const wxRect cell = cellRect(character);
    wxWindow* frame = viewerFrameOf(character);
    // Without a cell the viewer stays where it is rather than shrinking to nothing.
    if (frame == nullptr || cell.IsEmpty()) {
        return;
    }
    frame->SetSize(cell);
    frame->Refresh();
}

void SeriesWnd::rescaleWubFrame(const Wub& character, int oldWidth, int oldHeight) {
    // A character marked by the album goes back into its cell; others keep their top left corner
    // and scale with the page.
    if (character.albumMark) {
        placeWubFrame(character);
        return;
    }
    wxWindow* frame = viewerFrameOf(character);
    // An old size of 0 means none has been stored yet, and it would be a division by zero below.
    if (frame == nullptr || oldWidth <= 0 || oldHeight <= 0) {
        return;
    }
    const wxRect onScreen = frame->GetScreenRect();
    const wxPoint topLeft = ScreenToClient(onScreen.GetTopLeft());
    const wxSize page = GetClientSize();
    // Multiplying before dividing keeps the integer result exact enough: a frame 300 wide on a
    // page growing from 800 to 1000 becomes 1000 * 300 / 800 = 375.
    frame->SetSize(topLeft.x, topLeft.y, page.GetWidth() * onScreen.GetWidth() / oldWidth,
                   onScreen.GetHeight() * page.GetHeight() / oldHeight);
    frame->Refresh();
}

std::optional<SeriesWnd::CardTexts> SeriesWnd::hitTest(int x, int y) const {
    if (m_series == nullptr) {
        return std::nullopt;
    }
    for (int i = 0; i < m_series->getTypeCount(); ++i) {
        const WubType& type = m_series->getType(i);
        if (!type.hasPagePlace()) {
            continue;
        }
        // Tested without an index, so the shifted cells of further characters do not count. Where
        // cells overlap, the first type in the series' order wins.
        const auto cell = typeCell(type);
        if (!cell || !series_layout::hits(*cell, x, y)) {
            continue;
        }
        CardTexts texts;
        // atoi gives 0 for an empty or non-numeric field, and the round trip also drops anything
        // after the number.
        texts.time = std::to_string(std::atoi(type.getField(db::WUBTYPES::TIMEENERGY).c_str()));
        // The stored value is in hundredths: "250" is shown as "2.50".
        const float weapon =
            static_cast<float>(std::atof(type.getField(db::WUBTYPES::WEAPONENERGY).c_str()) / 100);
        char number[64];
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(weapon));
        texts.weapon = number;
        // The stored value is a tenth of the one shown: "12" becomes "120".
        texts.shield = std::to_string(std::atoi(type.getField(db::WUBTYPES::SHIELDENERGY).c_str()) * 10);
        texts.typeName = type.getField(db::WUBTYPES::TYPENAME);
        texts.picturePath = type.getFolder() + gamePicture;
        if (!isFile(texts.picturePath)) {
            texts.picturePath = unavailablePicture;
        }
        return texts;
    }
    return std::nullopt;
}

std::vector<SeriesWnd::Label> SeriesWnd::labels() const {
    std::vector<Label> placed;
    if (m_series == nullptr) {
        return placed;
    }
    // The number is raised before it is used, so a start number of 10 labels the first type "11.";
    // an empty field starts at "1.".
    int number = std::atoi(m_series->getRow().getField(db::SERIES::STARTNUMBER).c_str());
    int fontHeight = 0;
    bool first = true;
    for (int i = 0; i < m_series->getTypeCount(); ++i) {
        const WubType& type = m_series->getType(i);
        if (!type.hasPagePlace()) {
            continue;
        }
        const auto cell = typeCell(type);
        if (first) {
            // The first placed type sets the font for the whole page.
            fontHeight = series_layout::labelFontHeight(cell ? cell->width : 0);
            first = false;
        }
        // Types without a page place take no number. A placed type whose cell is out of range does
        // take one, and its label stays undrawn, so the later numbers do not move.
        ++number;
        Label label;
        label.text = std::to_string(number) + ". " + type.getField(db::WUBTYPES::TYPENAME);
        if (cell) {
            label.box = series_layout::labelBox(*cell, fontHeight);
            label.drawn = true;
        }
        placed.push_back(std::move(label));
    }
    return placed;
}

// Update paints before this returns instead of waiting for the event loop. Before createPage there
// is no window to paint.
void SeriesWnd::paintNow() {
    if (!GetHandle()) {
        return;
    }
    Refresh(true);
    Update();
}

void SeriesWnd::OnPaint(wxPaintEvent& /*event*/) {
    // A paint handler must create its wxPaintDC even when nothing is drawn. The base handler is
    // not called, as it would make a second one.
    wxPaintDC dc(this);
    paintPage(dc);
}

void SeriesWnd::paintPage(wxDC& dc) {
    paintPicture(dc);
    if (m_series == nullptr) {
        drawTitle(dc, wxRect(GetClientSize()));
    } else {
        paintLabels(dc);
    }
}

void SeriesWnd::paintLabels(wxDC& dc) {
    const std::vector<Label> placed = labels();
    // labels() holds one entry for each placed type, so past this check the search below finds a
    // type and firstType is not null.
    if (placed.empty()) {
        return;
    }
    // The font follows the first placed type's cell.
    const WubType* firstType = nullptr;
    for (int i = 0; i < m_series->getTypeCount() && firstType == nullptr; ++i) {
        if (m_series->getType(i).hasPagePlace()) {
            firstType = &m_series->getType(i);
        }
    }
    const auto firstCell = typeCell(*firstType);
    // Must follow the same rule as labels(), whose boxes were computed for this font height.
    m_labelFontHeight = series_layout::labelFontHeight(firstCell ? firstCell->width : 0);
    dc.SetFont(boldFont(m_labelFontHeight, "Arial"));
    dc.SetTextForeground(m_labelColour);
    for (const Label& label : placed) {
        if (!label.drawn) {
            continue;
        }
        const wxRect box = toRect(label.box);
        if (m_entranceLook) {
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(m_labelBackground);
            dc.SetBrush(wxBrush(m_labelBackground));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(box);
        } else {
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        drawCentredText(dc, label.text, box);
    }
    // Deselects the font so that dc no longer holds it.
    dc.SetFont(wxNullFont);
}

void SeriesWnd::drawTitle(wxDC& dc, const wxRect& rect) {
    const GlobalControl* root = GlobalControl::current();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const std::string text = root != nullptr ? root->getText(instructionText) : std::string();
    const IniFile titles(m_titleSettingsFile);
    // Fractions in the settings are cut off: 128.9 counts as 128.
    const auto number = [&](const char* key, double otherwise) {
        return static_cast<int>(titles.readFloat("OpenTitles", key, otherwise));
    };
    const int heightShare = number("SerieshPercent1000", 10000);
    const int yShare = number("WubNumberyPercent1000", 70000);
    const std::string face = titles.readString("OpenTitles", "FontName", "Arial");
    const int red = number("SeriescolorR", 128);
    const int green = number("SeriescolorG", 128);
    const int blue = number("SeriescolorB", 128);
    const series_layout::TitleLine line = series_layout::titleLine(rect.GetHeight(), heightShare, yShare);
    // Values beyond a byte wrap: 300 becomes 44.
    dc.SetTextForeground(wxColour(static_cast<unsigned char>(red & 0xFF),
                                  static_cast<unsigned char>(green & 0xFF),
                                  static_cast<unsigned char>(blue & 0xFF)));
    // Two pixels less than the line height, matching the f - 2 that titleBox uses for the text.
    dc.SetFont(boldFont(line.fontHeight - 2, face));
    const wxString shown = wxString::FromUTF8(text);
    const int textWidth = dc.GetTextExtent(shown).GetWidth();
    // GetRight is the last pixel inside the rectangle, while titleBox expects the edge one past
    // it.
    m_titleBox = series_layout::titleBox(rect.GetLeft(), rect.GetRight() + 1, line, textWidth);
    const bool rightToLeft = root != nullptr && root->isHebrew();
    {
        // The clipping ends with this block, so the icon, which lies beside the text box, is not
        // cut off.
        wxDCClipper clip(dc, toRect(m_titleBox));
        // Pango orders the Hebrew letters itself: only the alignment is ours.
        if (rightToLeft) {
            dc.DrawText(shown, m_titleBox.right - textWidth, m_titleBox.top);
        } else {
            dc.DrawText(shown, m_titleBox.left, m_titleBox.top);
        }
    }
    dc.SetFont(wxNullFont);

    if (!m_iconTried) {
        // Set before the attempt, so a missing or unreadable icon is not searched for again at
        // every paint.
        m_iconTried = true;
        const std::string file = titles.readString("OpenTitles", "SeriesIcon", defaultSeriesIcon);
        const std::string data = root != nullptr ? root->dataPath() : std::string(".");
        if (staysInFolder(file)) {
            if (const auto picture = skin::loadPicture(platform::fs::joinPath(data, file))) {
                m_seriesIcon = skin::toBitmap(*picture);
            }
        }
    }
    // Emptied first, so that without an icon no earlier box remains.
    m_iconBox = Box {};
    if (m_seriesIcon.IsOk()) {
        m_iconBox = series_layout::iconBox(m_titleBox, m_seriesIcon.GetWidth(), m_seriesIcon.GetHeight(),
                                           rightToLeft);
        dc.DrawBitmap(m_seriesIcon, m_iconBox.left, m_iconBox.top);
    }
}

void SeriesWnd::onSize(wxSizeEvent& event) {
    traceLine("SeriesWnd::OnSize\n");
    event.Skip();
    if (m_series == nullptr) {
        return;
    }
    Refresh(false);
    // m_ready, when set, replaces the application's own check.
    const bool ready = m_ready ? m_ready() : isAppReady();
    if (ready && viewersOpen()) {
        for (int i = 0; i < m_series->getTypeCount(); ++i) {
            const WubType& type = m_series->getType(i);
            // The count is checked before firstWub is called; only the first character of each
            // type is rescaled.
            if (type.hasPagePlace() && type.getWubCount() > 0) {
                const Wub& first = type.firstWub();
                if (viewerFrameOf(first) != nullptr) {
                    rescaleWubFrame(first, storedWidth(), storedHeight());
                }
            }
        }
    }
    // Stored last, because rescaleWubFrame above needs the size from before this change.
    setStoredSize(GetClientSize().GetWidth(), GetClientSize().GetHeight());
}

void SeriesWnd::hideCard() {
    // The card goes with the program's other top-level windows: one that is gone is not made again.
    if (m_cardShown && WubCard::exists()) {
        WubCard::instance().hideFor("", true, true);
    }
    m_cardShown = false;
}

void SeriesWnd::onMouseMove(int x, int y) {
    m_cardTimer.Stop();
    if (wxPoint(x, y) == m_lastPointer) {
        return;
    }
    // A real move takes the card away at once, even inside the same cell.
    hideCard();
    if (m_series == nullptr) {
        return;
    }
    if (const auto texts = hitTest(x, y)) {
        m_lastPointer = wxPoint(x, y);
        m_cardTexts = *texts;
        // Every move onto a new point in a cell starts the wait again, so the card appears only
        // after the pointer has rested for cardRestMs.
        m_cardTimer.StartOnce(cardRestMs);
    }
}

wxPoint SeriesWnd::pointerOnPage() const {
    // m_pointer, when set, supplies the position in place of the real mouse.
    return m_pointer ? m_pointer() : ScreenToClient(wxGetMousePosition());
}

void SeriesWnd::onCardTimer() {
    m_cardTimer.Stop();
    // The pointer may have moved on to another window without a motion event reaching the page, so
    // its position is read again before the card is shown.
    if (pointerOnPage() == m_lastPointer) {
        WubCard::instance().showCard(m_cardTexts.picturePath, m_cardTexts.typeName, m_cardTexts.weapon,
                                     m_cardTexts.shield, m_cardTexts.time);
        m_cardShown = true;
    }
}

void SeriesWnd::onPointerLeft() {
    // The page hears nothing more once the pointer is outside: the card goes with it.
    m_cardTimer.Stop();
    // No point on the page has these coordinates, so coming back to the same spot counts as a move
    // and can bring the card up again.
    m_lastPointer = wxPoint(-1, -1);
    hideCard();
}
