/*
 * Turns button names and events into a change of series, a viewer command or a new arrangement of
 * windows on the album page. createWindow must run before createClient: the first makes the page
 * object, the second gives it a window inside the frame, and page() finds it in either state. A
 * series chosen by button goes out through the root as OpenSeriesDEDuEv; when execEvent receives
 * that event, showSeries stores the series, closes the open viewers, repaints the page and calls
 * openFirstDedu. The stored series also decides which characters get a cell of the page as their
 * place.
 */
#include "hub/album/Album.h"

#include "hub/album/SeriesWnd.h"
#include "hub/app/GUIEventTarget.h"
#include "hub/app/MainFrameButtons.h"
#include "hub/frame/CMainFrame.h"
#include "hub/frame/SkinFile.h"
#include "hub/modules/ModuleRegistry.h"
#include "hub/views/CChildFrame.h"
#include "hub/views/ChildFrameHost.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/Wubker.h"
#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/HubEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The viewer commands of the album's buttons.
struct ViewerButton {
    const char* name;
    int command;
};
// onButton searches this table last, by exact name, so a name that an earlier branch handles would
// have no effect here.
constexpr ViewerButton viewerButtons[] = {
    {"BUTTON_ANIMATE", 1},      {"BUTTON_ZOOMIN", 3},   {"BUTTON_ZOOMOUT", 4},
    {"BUTTON_TOGGLEROTATE", 2}, {"BUTTON_LIGHTRED", 5}, {"BUTTON_LIGHTGREEN", 6},
};

// The page's window style value that the trace has always shown.
constexpr int pageStyleTrace = 1451229185;

} // namespace

Album::Album(const ModuleContext& context) : Activity(context) {
    m_moduleName = name;
    m_moduleType = album;
    traceLine("Album::Album\n");
}

Album::~Album() {
    // The weak reference reads null once the frame has destroyed its child window, so Destroy is
    // called only on a page that still exists.
    if (SeriesWnd* made = m_page.get()) {
        made->Destroy();
    }
    // A page object that never got its window belongs to nobody else.
    delete m_unmadePage;
    // The base part of the object is destroyed after this body and must not be left with a pointer
    // to a deleted page.
    m_moduleWindow = nullptr;
}

void Album::registerIn(ModuleRegistry& registry) {
    registry.add(name, [](const ModuleContext& context) { return std::make_unique<Album>(context); });
}

// The page with a window comes first, then the object still waiting for one; null before
// createWindow and after the frame has destroyed the window.
SeriesWnd* Album::page() const {
    return m_page.get() != nullptr ? m_page.get() : m_unmadePage;
}

// Looked up afresh on each call. The dynamic_cast also gives null for a null target or one of
// another class, so callers must check the result.
ViewerWindows* Album::viewers() const {
    GlobalControl* root = m_context.root;
    auto* gui = root != nullptr ? dynamic_cast<GUIEventTarget*>(root->guiEventTarget()) : nullptr;
    return gui != nullptr ? &gui->viewers() : nullptr;
}

// Passes the caller's own event object by reference, so handlers can write answers into it;
// without a root the event is dropped.
void Album::send(Event& event) {
    if (GlobalControl* root = m_context.root) {
        root->execEvent(event);
    }
}

void Album::createButtons(const std::string& layoutPrefix, const std::string& settingsFile, bool restore) {
    sendCreateButtons(layoutPrefix, settingsFile, restore);
}

void Album::createWindow(CMainFrame& frame) {
    m_frame = &frame;
    // The page reaches back into this album through the captured pointer, so it must not outlive
    // the album; the destructor takes it down.
    m_unmadePage = new SeriesWnd([this] { return viewers(); });
    m_moduleWindow = m_unmadePage;
}

std::string Album::longPictureName(const std::string& picture) {
    const std::size_t separator = picture.find_last_of("/\\");
    const std::size_t dot = picture.find_last_of('.');
    // A dot before the last separator belongs to a folder name: "skins.v2/entrance" has no
    // extension and becomes "skins.v2/entranceLONG".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
        return picture + longPictureInsert;
    }
    return picture.substr(0, dot) + longPictureInsert + picture.substr(dot);
}

void Album::createClient(const std::string& layoutPrefix, const IniFile& settings, bool restore) {
    traceLine("Album::createClient\n");
    // The key is built from the layout's name: the layout "Toggle" reads its place from
    // "Toggle_CORD".
    const IniFile::Rect r =
        skin::parseRectSpec(settings.readString("CLIENTINFO", layoutPrefix + "_CORD", ""));
    // The setting holds edges while wxRect takes a size: left 10 and right 210 give a width of
    // 200.
    const wxRect place(r.left, r.top, r.right - r.left, r.bottom - r.top);
    SeriesWnd* seriesPage = page();
    if (seriesPage == nullptr) {
        return;
    }
    // Set before the window exists, because a page without a series reads its title from this file
    // when it paints.
    seriesPage->setTitleSettingsFile(settings.getFileName());

    // First creation only: once the window is made m_unmadePage is null, so a further call without
    // restore leaves the page's place and picture alone.
    if (!restore && m_unmadePage != nullptr && m_frame != nullptr) {
        traceLine("Album::createClient 2\n");
        char trace[256];
        std::snprintf(trace, sizeof trace,
                      "Album::createClient2.5 seriesWnd=%p dwStyle=%d , r.left=%d,r.top=%d ,r.Width()=%d,"
                      "r.Height()=%d\n",
                      static_cast<void*>(seriesPage), pageStyleTrace, place.x, place.y, place.width,
                      place.height);
        traceLine(trace);
        // From here on the frame owns the page's window.
        m_unmadePage = nullptr;
        // page() gives null from here until m_page is set on the next line, so a call arriving
        // while the window is being made finds no page.
        seriesPage->createPage(m_frame, place);
        m_page = seriesPage;
        std::string picture = entrancePicture;
        traceLine("Album::createClient 3\n");
        const double toggleOnStart = settings.readFloat("CLIENTINFO", "TOGGLE_TREE_ONSTART", 0);
        // The setting is cut to an integer, so 0.5 counts as off and 1 as on.
        if (static_cast<int>(toggleOnStart) != 0) {
            seriesPage->setFileName(longPictureName(picture));
            seriesPage->loadPicture();
            // The frame is still loading its skin: the layout change waits for the root's next tick.
            if (GlobalControl* root = m_context.root) {
                // The event has to outlive this call, so it is made on the heap and handed over,
                // unlike the local events given to send().
                root->addTimer(std::make_unique<ButtonPressedEv>(toggleButton), 0, 0);
            }
        } else {
            seriesPage->setFileName(picture);
            seriesPage->loadPicture();
        }
    } else if (restore && m_page.get() != nullptr) {
        // A restore changes only the place and the stacking order; the loaded picture and the
        // shown series stay as they are.
        m_page->SetSize(place);
        m_page->Raise();
        m_page->Refresh(false);
    }
    traceLine("Album::createClient - 3.5\n");
    m_moduleWindow = seriesPage;
    // The toggled layout sends no new tree selection; other layouts do, on a restore as well. The
    // event goes out after m_moduleWindow is set, so its handlers already find the page there.
    if (layoutPrefix != toggleLayout) {
        SelectTreeItemEv select(1);
        send(select);
    }
    traceLine("Album::createClient - x\n");
}

const wxBitmap* Album::getBackgroundBitmap() const {
    const SeriesWnd* seriesPage = page();
    return seriesPage != nullptr ? seriesPage->getBitmap() : nullptr;
}

int Album::getBackgroundWidth() const {
    const SeriesWnd* seriesPage = page();
    return seriesPage != nullptr ? seriesPage->getWidth() : 0;
}

int Album::getBackgroundHeight() const {
    const SeriesWnd* seriesPage = page();
    return seriesPage != nullptr ? seriesPage->getHeight() : 0;
}

void Album::showSeriesBackground(const std::string& path) {
    SeriesWnd* seriesPage = page();
    if (path.empty() || seriesPage == nullptr) {
        return;
    }
    // Setting the name drops the old picture at once, so a file that does not load leaves the page
    // without a picture rather than with the previous one.
    seriesPage->setFileName(path);
    seriesPage->loadPicture();
    seriesPage->paintNow();
}

void Album::showSeries(Series* series) {
    // Stored first, because an OpenWubEv handled from here on, also during openFirstDedu, is
    // marked by comparison with this series.
    m_currentSeries = series;
    if (ViewerWindows* open = viewers()) {
        if (ChildFrameHost* host = open->host()) {
            host->closeAll();
        }
    }
    SeriesWnd* seriesPage = page();
    if (seriesPage != nullptr) {
        // The page needs the series before the picture is shown: showSeriesBackground paints
        // immediately, and the labels are drawn from the series.
        seriesPage->setSeries(series);
    }
    // With a null series the viewers are closed and the page forgets its series, but the picture
    // is not changed.
    if (series == nullptr) {
        return;
    }
    showSeriesBackground(series->backgroundImagePath());
    series->openFirstDedu();
    CheckSeriesCompleteEv check(series);
    send(check);
}

void Album::execEvent(Event& event) {
    EventTarget::execEvent(event);
    switch (event.getId()) {
    case OpenWubEv::id: {
        auto& open = static_cast<OpenWubEv&>(event);
        Wub* character = open.wub;
        if (character == nullptr) {
            break;
        }
        // Written on every open, so a mark from an earlier series is cleared too. SeriesWnd reads
        // it when the page is resized, to choose between the cell and a proportional size.
        character->albumMark =
            m_currentSeries != nullptr && character->getSeriesId() == m_currentSeries->getSeriesId();
        if (character->albumMark && page() != nullptr) {
            const wxRect cell = page()->cellRect(*character);
            // The answer goes back to the sender in the event itself. Right and bottom lie one
            // past the cell: left 100 and width 50 give 150, where wxRect::GetRight would give
            // 149.
            open.rect = WindowRect {cell.GetLeft(), cell.GetTop(), cell.GetLeft() + cell.GetWidth(),
                                    cell.GetTop() + cell.GetHeight()};
        }
        break;
    }
    case OpenSeriesDEDuEv::id:
        showSeries(static_cast<OpenSeriesDEDuEv&>(event).series);
        break;
    case ButtonPressedEv::id:
        traceLine("Album->ButtonPressedEv\n");
        onButton(static_cast<ButtonPressedEv&>(event).buttonName);
        break;
    case ActivateWubEv::id: {
        // Activation becomes an open request sent through the root rather than being handled here
        // directly.
        OpenWubEv open(static_cast<ActivateWubEv&>(event).wub, 0);
        send(open);
        break;
    }
    default:
        break;
    }
}

void Album::onButton(const std::string& buttonName) {
    GlobalControl* root = m_context.root;
    const Wubker* catalogue = root != nullptr ? root->wubker() : nullptr;
    ViewerWindows* open = viewers();
    ChildFrameHost* host = open != nullptr ? open->host() : nullptr;
    if (buttonName == "BUTTON_DESKTOP") {
        if (host != nullptr && host->activeChild() != nullptr) {
            OpenAgentEv agent(nullptr, true);
            send(agent);
        }
    } else if (buttonName == "BUTTON_AGENT") {
        AgentEv agent;
        send(agent);
    } else if (buttonName == tileButton) {
        // The button's selected state is the only record of the arrangement: unselected means tile
        // next, selected means cascade next. It flips even when there is no host to arrange.
        if (!isMainFrameButtonSelected(tileButton)) {
            setMainFrameButtonSelected(tileButton, true);
            if (host != nullptr) {
                host->tile();
            }
        } else {
            setMainFrameButtonSelected(tileButton, false);
            if (host != nullptr) {
                host->cascade();
            }
        }
    } else if (buttonName == "BUTTON_TEMP1" || buttonName == "BUTTON_TEMP2") {
        // A collection with fewer series has nothing to show for the button.
        const int index = buttonName == "BUTTON_TEMP1" ? 0 : 1;
        // With one series in the catalogue BUTTON_TEMP1 shows series 0 and BUTTON_TEMP2 does
        // nothing.
        if (catalogue != nullptr && index < catalogue->getSeriesCount()) {
            OpenSeriesDEDuEv show(catalogue->getSeries(index));
            send(show);
        }
    } else if (buttonName == "BUTTON_PGDN" || buttonName == "BUTTON_PGUP") {
        Series* next = nullptr;
        if (catalogue != nullptr) {
            next = buttonName == "BUTTON_PGDN" ? catalogue->nextSeries(m_currentSeries)
                                               : catalogue->previousSeries(m_currentSeries);
        }
        // The change of series goes through the event, so m_currentSeries is updated in showSeries
        // and not here; a null neighbour leaves the page unchanged.
        if (next != nullptr) {
            OpenSeriesDEDuEv show(next);
            send(show);
        }
    } else {
        // A name found neither above nor in the table is ignored.
        for (const ViewerButton& button : viewerButtons) {
            if (buttonName == button.name) {
                WubViewerEv command(button.command);
                send(command);
                return;
            }
        }
    }
}
