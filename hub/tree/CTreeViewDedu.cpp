/*
 * Shows a catalogue as a tree of series and characters, and turns the user's selections and double
 * clicks into events run by the root object. An item finds its picture in two steps: its text, the
 * type name, gives an image key, and the key gives an index into the image list. The picture an
 * item shows also serves as its state: arrivals and placeholders are recognised by comparing image
 * indexes. The pictures must therefore exist before the tree is built, and each added picture
 * needs its name registered straight after. Later changes to the catalogue arrive through calls
 * that look up the item and change it in place.
 */
#include "hub/tree/CTreeViewDedu.h"

#include "hub/drawing/FontFaces.h"
#include "hub/frame/SkinPicture.h"
#include "hub/views/ViewCharacter.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

// A picture of the list that is known beforehand: the name it is looked up by and the file it is
// read from.
struct ImageFile {
    const char* name;
    const char* file;
};

// The order is fixed: a row's place here becomes its index in the image list, and
// seriesUnSelectImage (0) and seriesSelectImage (1) rely on the first two rows. New rows belong
// after them.
constexpr ImageFile fixedImages[] = {
    {"SeriesUnSelect", "Skin/UnSelect.bmp"},
    {"SeriesSelect", "Skin/Select.bmp"},
    {CTreeViewDedu::serverWub, "Skin/iconServer.gif"},
    {CTreeViewDedu::justDownload, "Skin/DownloadedWubIcon.gif"},
};

// The check mark of the item's state (state image 2); the tree shows no check boxes.
constexpr unsigned checkedState = 2u << 12;

// Each component is cut to a whole number and then to its low 8 bits, so values wrap around
// instead of stopping at the ends: 255.9 gives 255, 256 gives 0 and -1 gives 255.
wxColour colourOf(const Vec3d& components) {
    const auto low8 = [](double value) { return static_cast<unsigned char>(static_cast<int>(value) & 0xFF); };
    return wxColour(low8(components.x), low8(components.y), low8(components.z));
}

// One 24 × 24 picture: a larger file gives its top-left square, a smaller one is stretched.
wxImage squareIcon(const platform::gfx::Image& picture) {
    wxImage image = skin::toBitmap(picture).ConvertToImage();
    const int size = CTreeViewDedu::imageSize;
    // Both sides must reach 24 pixels for the cut. A 48 × 20 picture fails on its height, so the
    // whole of it is squeezed to 24 × 24.
    if (image.GetWidth() >= size && image.GetHeight() >= size) {
        return image.GetSubImage(wxRect(0, 0, size, size));
    }
    return image.Rescale(size, size, wxIMAGE_QUALITY_NORMAL);
}

} // namespace

CTreeViewDedu::CTreeViewDedu(wxWindow* parent, const wxRect& rect, GlobalControl* root)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE), m_root(root) {
    // A size event can come before OnCreate has made the tree, hence the null test in the handler.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (m_tree != nullptr) {
            m_tree->SetSize(wxRect(wxPoint(0, 0), GetClientSize()));
        }
        // Skipping lets the window's other size handling run as well.
        event.Skip();
    });
    OnCreate();
}

CTreeViewDedu::~CTreeViewDedu() {
    // The control outlives this part of the view: it must not call back into it.
    if (m_tree != nullptr) {
        m_tree->setNotices({});
        // The image list is a member and goes away right after this body, while the tree, a child
        // window, is deleted later by the wxWindow base. Without this call it would hold a
        // dangling pointer in between.
        m_tree->setImageList(nullptr);
    }
}

void CTreeViewDedu::OnCreate() {
    // The tree is a child window, so wx deletes it; m_tree does not own it.
    m_tree = new CSkinTreeCtrl(this, treeControlId, wxPoint(0, 0), GetClientSize());
    m_tree->setNotices({[this] { onSelectionChanged(); }, [this] { return onDoubleClick(); }});
    m_tree->loadBackground("Skin/TreeBackground.bmp");
    m_tree->loadBand("Skin/TreeSeries.bmp");
    // Without a root the big font is used, as it is when the setting has its default of 1.
    const int bigIcons = m_root != nullptr ? m_root->getProfileInt("InstallUS", "BigIcons", 1) : 1;
    if (bigIcons != 0) {
        // A width of 0 lets wx pick the width that suits a height of 16 pixels. When this branch
        // is not taken m_bigFont stays invalid, which is what hasBigFont reports.
        m_bigFont = wxFont(wxFontInfo(wxSize(0, 16)).Bold().FaceName(drawing::installedFace("Arial")));
        m_tree->SetFont(m_bigFont);
    }
    // The order of these three steps matters: buildTree looks up the fixed pictures and adds type
    // icons to m_images, so the list must exist and be known to the tree first.
    createImages();
    m_tree->setImageList(m_images.get());
    buildTree();
    m_tree->loadScrollBarSkin("Skin/SkinScrollBar.bmp");
    m_tree->initScrollBars(CoolScrollBars::both, CoolScrollBars::styleHotTracked);
    const IniFile settings("Skin/UITreeCtrl.ini");
    m_tree->setColours(colourOf(settings.readVector("Params", "txtColor", Vec3d {0, 0, 0})),
                       colourOf(settings.readVector("Params", "bkColor", Vec3d {0, 0, 0})));
}

Wubker* CTreeViewDedu::catalogue() const {
    return m_root != nullptr ? m_root->wubker() : nullptr;
}

void CTreeViewDedu::createImages() {
    m_images = std::make_unique<wxImageList>(imageSize, imageSize, true, 2);
    // Adding and naming alternate because registerImage names whichever picture is last in the
    // list.
    for (const ImageFile& image : fixedImages) {
        addImageFile(image.file);
        registerImage(image.name);
    }
}

// Appends one picture whether or not the file loads. The caller has to register its name before
// the next picture is added.
void CTreeViewDedu::addImageFile(const std::string& path) {
    if (const auto picture = skin::loadPicture(path)) {
        wxImage icon = squareIcon(*picture);
        // The top-left pixel's colour becomes the transparent one, wherever else it occurs in the
        // icon.
        icon.SetMaskColour(icon.GetRed(0, 0), icon.GetGreen(0, 0), icon.GetBlue(0, 0));
        m_images->Add(wxBitmap(icon));
        return;
    }
    // A file that does not load leaves an empty picture, so that every later image keeps its
    // place and no name points at another one's picture.
    wxImage blank(imageSize, imageSize);
    // A new wxImage is all black, so masking black leaves the picture fully transparent.
    blank.SetMaskColour(0, 0, 0);
    m_images->Add(wxBitmap(blank));
}

// Gives the name to the last picture in the list: after the fourth fixed picture the count is 4
// and the index 3.
void CTreeViewDedu::registerImage(const std::string& name) {
    const int index = m_images->GetImageCount() - 1;
    m_imageNames.emplace_back(name, index);
    // A name registered twice keeps its first index.
    m_imageNameIndexes.emplace(name, index);
}

// An unregistered name answers the number of registered names, one past the last of their indexes.
// With just the four fixed pictures that is 4, while the last picture is at 3.
int CTreeViewDedu::imageIndexOf(const std::string& name) const {
    const auto at = m_imageNameIndexes.find(name);
    return at != m_imageNameIndexes.end() ? at->second : static_cast<int>(m_imageNames.size());
}

bool CTreeViewDedu::hasImage(const std::string& name) const {
    return m_imageNameIndexes.count(name) != 0;
}

// Sets or replaces the key for a type name. The key belongs to the name and not to an item, so
// items with the same text share it.
void CTreeViewDedu::setImageKey(const std::string& typeName, const std::string& key) {
    // The size is read before the new pair is appended, so it is exactly the place that pair will
    // take. For a known name emplace changes nothing and answers the old place.
    const auto [at, fresh] = m_imageKeyPlaces.emplace(typeName, m_imageKeys.size());
    if (fresh) {
        m_imageKeys.emplace_back(typeName, key);
    } else {
        m_imageKeys[at->second].second = key;
    }
}

std::string CTreeViewDedu::imageKeyOf(const std::string& typeName) const {
    const auto at = m_imageKeyPlaces.find(typeName);
    return at != m_imageKeyPlaces.end() ? m_imageKeys[at->second].second : std::string();
}

std::string CTreeViewDedu::typeIcon(const Wub& wub) {
    // The folder is written with "\" by the catalogue, after a data folder that may hold "/".
    std::string folder = wub.type() != nullptr ? wub.type()->getFolder() : wub.folder();
    // Cuts from the last "\" on, which removes a closing separator: "Data/Fox\" becomes
    // "Data/Fox", the name below becomes "Fox" and the icon file "Data/Fox\iconFox.gif".
    const std::size_t last = folder.find_last_of('\\');
    if (last != std::string::npos) {
        folder.erase(last);
    }
    const std::size_t nameStart = folder.find_last_of("\\/");
    const std::string name = nameStart == std::string::npos ? folder : folder.substr(nameStart + 1);
    // The icon is read once per folder name. A failed load is registered too and not tried again,
    // and two folders with the same last part share the first one's picture.
    if (!hasImage(name)) {
        addImageFile(folder + "\\icon" + name + ".gif");
        registerImage(name);
    }
    return name;
}

std::string CTreeViewDedu::typeName(const Wub& wub) {
    const WubType* type = typeOf(wub);
    return type != nullptr ? type->getField(db::WUBTYPES::TYPENAME) : std::string();
}

// The target's own name is checked before the cast, since the item's data may just as well be a
// series or null.
Wub* CTreeViewDedu::wubOf(const TreeItem& item) {
    EventTarget* data = item.data();
    return data != nullptr && data->name() == "Wub" ? static_cast<Wub*>(data) : nullptr;
}

Series* CTreeViewDedu::seriesOf(const TreeItem& item) {
    EventTarget* data = item.data();
    return data != nullptr && data->name() == "Series" ? static_cast<Series*>(data) : nullptr;
}

TreeItem* CTreeViewDedu::insertSeriesItem(const std::string& text, Series* series) {
    TreeItem* item = m_tree->insertItem(nullptr, text, seriesSelectImage, seriesSelectImage, series);
    // The second argument gives the bits and the third says which of them to change, so the item's
    // other state bits stay as they are. The item counts as expanded before it has any children.
    m_tree->setItemState(*item, TreeControl::stateExpanded | TreeControl::stateExpandedOnce,
                         TreeControl::stateExpanded | TreeControl::stateExpandedOnce);
    return item;
}

// Adds to whatever the tree already holds and clears nothing first. Without a catalogue the tree
// is left as it is.
void CTreeViewDedu::buildTree() {
    Wubker* wubker = catalogue();
    if (wubker == nullptr) {
        return;
    }
    for (int i = 0; i < wubker->getSeriesCount(); ++i) {
        Series* series = wubker->getSeries(i);
        TreeItem* seriesItem = insertSeriesItem(series->getName(), series);
        for (int j = 0; j < wubker->getTypeCount(i); ++j) {
            for (int k = 0; k < wubker->getWubCount(i, j); ++k) {
                Wub* wub = wubker->getWub(i, j, k);
                const std::string name = typeName(*wub);
                // The key holds the type's icon even for a character on the server, so that
                // showWubLocation can bring the icon back later.
                setImageKey(name, typeIcon(*wub));
                int image = imageIndexOf(imageKeyOf(name));
                if (platform::fs::equalsIgnoringCase(wub->getLocation(), "s")) {
                    image = imageIndexOf(serverWub);
                }
                TreeItem* item = m_tree->insertItem(seriesItem, name, image, image, wub);
                // Stays null when the first type of the first series has no character; a later
                // character does not take the place.
                if (i == 0 && j == 0 && k == 0) {
                    m_firstWubItem = item;
                }
            }
        }
    }
}

// In every item of the character's series, a placeholder of the same type is taken over, or else a
// new item is added. If no item matches the series, a new series item is made for the character.
void CTreeViewDedu::addArrivedWub(Wub& wub) {
    const std::string icon = typeIcon(wub);
    const std::string seriesId = wub.getSeriesId();
    bool found = false;
    for (TreeItem* seriesItem : m_tree->topItems()) {
        const Series* series = seriesOf(*seriesItem);
        if (series == nullptr || series->getSeriesId() != seriesId) {
            continue;
        }
        found = true;
        bool replaced = false;
        for (const auto& child : seriesItem->children()) {
            const Wub* shown = wubOf(*child);
            // A placeholder made for a type without characters has an empty row, so its type
            // object tells its type as well as its TYPEID does.
            const bool sameType =
                shown != nullptr && (shown->getTypeId() == wub.getTypeId() ||
                                     (shown->type() != nullptr && shown->type() == wub.type()));
            // An item of the same type that already shows a real character is left alone, so a
            // second character of that type gets an item of its own.
            if (!sameType || child->image() != imageIndexOf(missingWub)) {
                continue;
            }
            // The placeholder the item showed has been retired by the catalogue, which keeps it
            // alive for whoever still points at it.
            setImageKey(child->text(), icon);
            m_tree->setItemData(*child, &wub);
            // The item shows the arrival mark while its key already names the icon;
            // clearArrivalMarks switches from one to the other.
            setBothImages(*child, imageIndexOf(justDownload));
            replaced = true;
        }
        // The new item is inserted after the loop over the children has ended, so the list is not
        // changed while it is walked.
        if (!replaced) {
            const std::string name = typeName(wub);
            setImageKey(name, wub.getId().empty() ? missingWub : icon);
            const int image = imageIndexOf(justDownload);
            m_tree->insertItem(seriesItem, name, image, image, &wub);
        }
    }
    if (found) {
        return;
    }
    Series* series = wub.series();
    Wubker* wubker = catalogue();
    // A character without a series of its own goes under the catalogue's last one: with three
    // series that is index 2.
    if (series == nullptr && wubker != nullptr && wubker->getSeriesCount() > 0) {
        series = wubker->getSeries(wubker->getSeriesCount() - 1);
    }
    TreeItem* seriesItem = insertSeriesItem(series != nullptr ? series->getName() : std::string(), series);
    const std::string name = typeName(wub);
    int image = imageIndexOf(justDownload);
    if (wub.getId().empty()) {
        setImageKey(name, missingWub);
        image = imageIndexOf(imageKeyOf(name));
    } else {
        setImageKey(name, icon);
    }
    m_tree->insertItem(seriesItem, name, image, image, &wub);
}

// The first character's item may have gone with the deleted one, so the remembered pointer is
// checked and dropped here. Deletions in this class go through this method for that reason.
void CTreeViewDedu::deleteItem(TreeItem* item) {
    m_tree->deleteItem(item);
    if (!m_tree->isItem(m_firstWubItem)) {
        m_firstWubItem = nullptr;
    }
}

int CTreeViewDedu::removeWub(const std::string& id, const std::string& seriesId, bool lastOfType) {
    for (TreeItem* seriesItem : m_tree->topItems()) {
        const Series* series = seriesOf(*seriesItem);
        if (series == nullptr || series->getSeriesId() != seriesId) {
            continue;
        }
        for (const auto& child : seriesItem->children()) {
            const Wub* shown = wubOf(*child);
            if (shown == nullptr || shown->getId() != id) {
                continue;
            }
            if (!lastOfType) {
                traceLine("CTreeViewDedu::removeWub1");
                // Deleting changes the list being walked, so the method has to return at once.
                deleteItem(child.get());
                return 0;
            }
            // The item stays with the missing look; the catalogue has turned its character
            // into the type's placeholder.
            setImageKey(child->text(), missingWub);
            setBothImages(*child, imageIndexOf(imageKeyOf(child->text())));
            traceLine("CTreeViewDedu::removeWub2");
            return 0;
        }
    }
    return -1;
}

void CTreeViewDedu::dropOfferedWub(bool lastOfType, TreeItem* item) {
    // The item was remembered by someone else and may have left the tree since, so it is checked
    // before it is touched.
    if (!m_tree->isItem(item)) {
        return;
    }
    if (!lastOfType) {
        deleteItem(item);
        return;
    }
    setImageKey(item->text(), missingWub);
    setBothImages(*item, imageIndexOf(imageKeyOf(item->text())));
}

// Searches all series for the id, ignoring case, and stops at the first match. Location "s" shows
// the server picture; any other goes back to the picture of the type's key.
int CTreeViewDedu::showWubLocation(const std::string& location, const std::string& id) {
    for (TreeItem* seriesItem : m_tree->topItems()) {
        if (seriesItem->data() == nullptr) {
            continue;
        }
        for (const auto& child : seriesItem->children()) {
            Wub* shown = wubOf(*child);
            if (shown == nullptr || !platform::fs::equalsIgnoringCase(shown->getId(), id)) {
                continue;
            }
            const bool onServer = platform::fs::equalsIgnoringCase(location, "s");
            setBothImages(*child,
                          onServer ? imageIndexOf(serverWub) : imageIndexOf(imageKeyOf(child->text())));
            shown->setLocation(location);
            return 0;
        }
    }
    return -1;
}

void CTreeViewDedu::clearArrivalMarks() {
    const int arrival = imageIndexOf(justDownload);
    for (TreeItem* seriesItem : m_tree->topItems()) {
        if (seriesItem->data() == nullptr) {
            continue;
        }
        for (const auto& child : seriesItem->children()) {
            // The mark is recognised by the image index alone. What replaces it depends on the
            // key: the type's icon or the missing look.
            if (child->data() != nullptr && child->image() == arrival) {
                setBothImages(*child, imageIndexOf(imageKeyOf(child->text())));
            }
        }
    }
}

void CTreeViewDedu::selectFirstWub(int select) {
    // The first item may have been deleted since the tree was built; then the selection is cleared
    // just as for zero.
    m_tree->selectItem(select != 0 && m_tree->isItem(m_firstWubItem) ? m_firstWubItem : nullptr);
}

void CTreeViewDedu::onSelectionChanged() {
    TreeItem* item = m_tree->currentItem();
    if (item == nullptr) {
        return;
    }
    m_tree->setItemState(*item, checkedState, TreeControl::stateImageMask);
    if (Series* series = seriesOf(*item)) {
        // An empty series has nothing to show.
        if (item->hasChildren() && m_root != nullptr) {
            // Opening a series is handed to the root's timer with both times 0, while picking a
            // character below is executed directly.
            m_root->addTimer(std::make_unique<OpenSeriesDEDuEv>(series), 0, 0);
        }
        return;
    }
    Wub* wub = wubOf(*item);
    if (wub == nullptr || m_root == nullptr) {
        return;
    }
    traceLine("PickedWubEv1  " + wub->getId());
    // The event lives on the stack for the length of the call, so a handler must not keep a
    // pointer to it.
    PickedWubEv picked(wub, item);
    m_root->execEvent(picked);
}

// With exit-only set a double click does nothing, though selecting still picks characters. The
// character is activated first and picked afterwards.
int CTreeViewDedu::onDoubleClick() {
    if (m_exitOnly) {
        return 0;
    }
    TreeItem* item = m_tree->currentItem();
    if (item == nullptr) {
        return 0;
    }
    Wub* wub = wubOf(*item);
    if (wub == nullptr || item->hasChildren() || m_root == nullptr) {
        return 0;
    }
    ActivateWubEv activate(wub);
    m_root->execEvent(activate);
    traceLine("PickedWubEv DblCLk  " + wub->getId());
    // Opening the character may have changed the tree.
    PickedWubEv picked(wub, m_tree->isItem(item) ? item : nullptr);
    m_root->execEvent(picked);
    return 0;
}
