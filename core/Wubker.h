#pragma once
// The installer of character packages and owner of the in-memory catalogue: the ordered list of
// series (with their types and characters) and the ids of the characters created so far.

#include "core/EventTarget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AddWUBEv;
class AllocWUBEv;
class ExchangeDeduEv;
class Series;
class Wub;

class Wubker : public EventTarget {
public:
    static constexpr char seriesPackageExtension[] = "WBS";
    static constexpr char descriptorExtension[] = "WUB";
    static constexpr char characterPackageExtension[] = "wbp";
    static constexpr char updateLibraryName[] = "UpdateWUB.DLL";
    static constexpr char updateLibraryExport[] = "execute";
    static constexpr char exchangePackageName[] = "temp.wbp";
    static constexpr char temporaryFolderPrefix[] = "wub";
    static constexpr char defaultSeriesId[] = "Some DEDu";
    static constexpr char defaultBackground[] = "Quorvana_entrance.jpg";
    static constexpr char allocatedMark[] = "In";
    // The system's file-not-found code, which a package without a descriptor reports.
    static constexpr int fileNotFoundCode = 2;

    explicit Wubker(EventTarget* parent);
    ~Wubker() override;

    void execEvent(Event& event) override;

    // Catalogue getters for the tree and the album; an index out of range throws
    // std::out_of_range.
    int getSeriesCount() const { return static_cast<int>(m_series.size()); }
    Series* getSeries(int i) const;
    int getTypeCount(int i) const;
    int getWubCount(int i, int j) const;
    Wub* getWub(int i, int j, int k) const;

    // -1 for a series not in the list.
    int indexOfSeries(const Series* series) const;
    // None after the last; a series not in the list gives the first.
    Series* nextSeries(const Series* series) const;
    // None before the first and for a series not in the list.
    Series* previousSeries(const Series* series) const;

    // The last match wins. Ids and paths compare ignoring case, series ids exactly.
    Series* findSeriesById(const std::string& id) const;
    Wub* findWubById(const std::string& id) const;
    Wub* findWubByName(const std::string& path) const;
    bool isAllocated(const std::string& id) const { return m_allocatedIds.count(id) != 0; }
    int allocatedCount() const { return static_cast<int>(m_allocatedIds.size()); }

    // Unpacks a character package into a fresh temporary folder, installs its series packages,
    // sends AddWUBEv for its first descriptor, runs its update library when signed, and removes
    // the temporary folder. Failures throw ErrorEv (code 1).
    void installPackage(const std::string& packagePath);
    // The AddWUBEv step: the descriptor into the installation folder (under a numbered name when
    // its name is taken), the other files into the type folder unless already there. Stores the
    // installed descriptor's path in the event. The sender owns and removes the folder.
    void placeWubFiles(AddWUBEv& event);
    // Unpacks a series package into the installation folder and deletes it.
    void installSeriesPackage(const std::string& packagePath);
    // Zips the files of the character's type folder and its descriptor into "temp.wbp" of that
    // folder and takes the character out of the catalogue.
    void packWubForExchange(ExchangeDeduEv& event);
    // The first series named like the character's own series removes it.
    void removeWubFromSeries(Wub& wub);

    // For a taken descriptor name in folder: base.N.WUB with N one above the highest number
    // in use, at least 2.
    static std::string numberedName(const std::string& folder, const std::string& name);

private:
    void onAllocWUBEv(AllocWUBEv& event);
    void onAddWubToSeriesEv(Event& event);
    void onAddWUBTypeEv(Event& event);
    void onAddNewSeriesDataEv(Event& event);
    void onUpdateSeriesEv();
    void onOpenAgentEv(Event& event);
    void onRemoveWubfromTreeEv(Event& event);
    void onChangeWUBIdEv(Event& event);
    void forgetId(const std::string& id);
    void runUpdateLibrary(const std::string& folder);

    // Hands a new event to the root controller, which delivers it through the whole tree.
    void send(Event& event);

    std::vector<std::unique_ptr<Series>> m_series;
    std::map<std::string, std::string> m_allocatedIds;
    // The character being created, until its series takes it.
    std::unique_ptr<Wub> m_newWub;
};
