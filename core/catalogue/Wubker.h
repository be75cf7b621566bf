#pragma once
// The owner of the in-memory catalogue: the ordered list of series (with their types and
// characters) and the ids of the characters created so far. The package events addressed to it
// are carried out by the package installer it owns.

#include "core/catalogue/PackageInstaller.h"
#include "core/events/EventTarget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AddNewSeriesDataEv;
class AddWUBEv;
class AddWUBTypeEv;
class AddWubToSeriesEv;
class AllocWUBEv;
class ChangeWUBIdEv;
class ExchangeDeduEv;
class OpenAgentEv;
class OpenSeriesPackageEv;
class OpenWUBPackEv;
class RemoveWubfromTreeEv;
class Series;
class UpdateSeriesEv;
class Wub;

class Wubker : public EventTarget {
public:
    static constexpr char defaultSeriesId[] = "Some DEDu";
    static constexpr char defaultBackground[] = "Quorvana_entrance.jpg";
    static constexpr char allocatedMark[] = "In";

    explicit Wubker(EventTarget* parent);
    ~Wubker() override;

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

    // The first series named like the character's own series removes it.
    void removeWubFromSeries(Wub& wub);
    // Takes an id out of the allocated ones (logged when it was not there).
    void forgetId(const std::string& id);

private:
    void onAllocWUBEv(AllocWUBEv& event);
    void onOpenWUBPackEv(OpenWUBPackEv& event);
    void onAddWUBEv(AddWUBEv& event);
    void onOpenSeriesPackageEv(OpenSeriesPackageEv& event);
    void onExchangeDeduEv(ExchangeDeduEv& event);
    void onAddWubToSeriesEv(AddWubToSeriesEv& event);
    void onAddWUBTypeEv(AddWUBTypeEv& event);
    void onAddNewSeriesDataEv(AddNewSeriesDataEv& event);
    void onUpdateSeriesEv(UpdateSeriesEv& event);
    void onOpenAgentEv(OpenAgentEv& event);
    void onRemoveWubfromTreeEv(RemoveWubfromTreeEv& event);
    void onChangeWUBIdEv(ChangeWUBIdEv& event);

    // Hands a new event to the root controller, which delivers it through the whole tree.
    void send(Event& event);

    std::vector<std::unique_ptr<Series>> m_series;
    std::map<std::string, std::string> m_allocatedIds;
    // The character being created, until its series takes it.
    std::unique_ptr<Wub> m_newWub;
    PackageInstaller m_installer {*this};
};
