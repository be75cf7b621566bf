#pragma once
// The character tree beside the album: one item per series with one item per character under
// it, each with a picture of its state (its type's icon, on the server, just arrived, or the
// missing look). Selecting a series opens its album page, selecting a character picks it, and a
// double click opens it in the viewer.

#include "hub/tree/CSkinTreeCtrl.h"

#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GlobalControl;
class Series;
class Wub;
class Wubker;

class CTreeViewDedu : public wxWindow {
public:
    static constexpr int treeControlId = 1038;
    static constexpr int imageSize = 24;
    // Images of the list before the type icons.
    static constexpr int seriesUnSelectImage = 0;
    static constexpr int seriesSelectImage = 1;
    static constexpr const char* missingWub = "MissingWub";
    static constexpr const char* serverWub = "ServerWub";
    static constexpr const char* justDownload = "JustDownload";

    // A view at rect of parent; root (may be null in tests of the drawing alone) holds the
    // catalogue and takes the tree's events. The pictures are read relative to the working
    // folder.
    CTreeViewDedu(wxWindow* parent, const wxRect& rect, GlobalControl* root);
    ~CTreeViewDedu() override;

    // Fills the tree from the catalogue: a series item per series, expanded, with its
    // characters under it.
    void buildTree();
    void addArrivedWub(Wub& wub);
    // 0 when the character's item was found, -1 otherwise.
    int removeWub(const std::string& id, const std::string& seriesId, bool lastOfType);
    void dropOfferedWub(bool lastOfType, TreeItem* item);
    int showWubLocation(const std::string& location, const std::string& id);
    void clearArrivalMarks();
    // Non-zero makes the first character current; zero clears the selection.
    void selectFirstWub(int select);
    void setExitOnly(bool exitOnly) { m_exitOnly = exitOnly; }
    bool exitOnly() const { return m_exitOnly; }

    void addImageFile(const std::string& path);
    int imageIndexOf(const std::string& name) const;
    bool hasImage(const std::string& name) const;
    void setImageKey(const std::string& typeName, const std::string& key);
    std::string imageKeyOf(const std::string& typeName) const;

    CSkinTreeCtrl& tree() { return *m_tree; }
    TreeItem* firstWubItem() const { return m_firstWubItem; }
    const wxImageList& images() const { return *m_images; }
    const std::vector<std::pair<std::string, int>>& imageNames() const { return m_imageNames; }
    bool hasBigFont() const { return m_bigFont.IsOk(); }

    // The tree's notices.
    void onSelectionChanged();
    int onDoubleClick();

    // The character an item stands for, or null for a series item or an unreadable one.
    static Wub* wubOf(const TreeItem& item);
    static Series* seriesOf(const TreeItem& item);

private:
    void OnCreate();
    void createImages();
    void registerImage(const std::string& name);
    // Loads the icon of the character's type when new; answers its folder name.
    std::string typeIcon(const Wub& wub);
    static std::string typeName(const Wub& wub);
    TreeItem* insertSeriesItem(const std::string& text, Series* series);
    void setBothImages(TreeItem& item, int image) { m_tree->setItemImages(item, image, image); }
    void deleteItem(TreeItem* item);
    Wubker* catalogue() const;

    GlobalControl* m_root {nullptr};
    bool m_exitOnly {false};
    std::vector<std::pair<std::string, std::string>> m_imageKeys;
    std::vector<std::pair<std::string, int>> m_imageNames;
    // The lists by name, for a tree of many characters: a key's place, a name's first index.
    std::unordered_map<std::string, std::size_t> m_imageKeyPlaces;
    std::unordered_map<std::string, int> m_imageNameIndexes;
    TreeItem* m_firstWubItem {nullptr};
    CSkinTreeCtrl* m_tree {nullptr};
    std::unique_ptr<wxImageList> m_images;
    wxFont m_bigFont;
};
