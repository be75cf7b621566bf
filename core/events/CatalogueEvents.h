#pragma once
// Events of the collection: package installation, the tables and the in-memory catalogue of
// series, types and characters, and the views' requests on single characters.

#include "core/events/EventCatalogue.h"
#include "core/events/Forward.h"
#include "core/events/WindowRect.h"
#include "core/tables/DbTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The installer creates the character named by the rows and writes it and its series back; the
// GUI event target shows it in the tree while the flag is still set.
class AllocWUBEv : public EventOf<EventId::AllocWUBEv> {
public:
    explicit AllocWUBEv(int aFlag = 0) : flag(aFlag) {}
    // Takes row copies of the three tables, each positioned on the character, its type and its
    // series.
    AllocWUBEv(const DbTable& aDedu, const DbTable& aWubType, const DbTable& aSeries, int aFlag = 0)
        : dedu(aDedu), wubType(aWubType), series(aSeries), flag(aFlag) {}

    std::optional<DbTable> dedu;
    std::optional<DbTable> wubType;
    std::optional<DbTable> series;
    int flag {0};
    Wub* wub {nullptr};
    Series* seriesObject {nullptr};
};

// Sent straight to one Wub, which loads its model for the view.
class LoadWUBToSceneEv : public EventOf<EventId::LoadWUBToSceneEv> {
public:
    explicit LoadWUBToSceneEv(C3dIMView* aView = nullptr) : view(aView) {}

    std::uint8_t flag {1};
    C3dIMView* view {nullptr};
};

class OpenWUBPackEv : public EventOf<EventId::OpenWUBPackEv> {
public:
    explicit OpenWUBPackEv(std::string aPackagePath = {}) : packagePath(std::move(aPackagePath)) {}

    std::string getString() const { return packagePath; }

    std::string packagePath;
};

// The installer names the unpacked folder and descriptor; it stores the installed descriptor's
// path before LocalDb reads it.
class AddWUBEv : public EventOf<EventId::AddWUBEv> {
public:
    explicit AddWUBEv(std::string aFolder = {}, std::string aDescriptorName = {},
                      std::string aDescriptorPath = {})
        : folder(std::move(aFolder)), descriptorName(std::move(aDescriptorName)),
          descriptorPath(std::move(aDescriptorPath)) {}

    std::string folder;
    std::string descriptorName;
    std::string descriptorPath;
    // Opened on the data folder by the sender; LocalDb fills their rows from the descriptor.
    std::optional<DbTable> dedu;
    std::optional<DbTable> wubType;
    std::optional<DbTable> series;
    std::optional<DbTable> popData;
};

class LoadDbEv : public EventOf<EventId::LoadDbEv> {
public:
    explicit LoadDbEv(std::string aText = {}) : text(std::move(aText)) {}

    std::string getString() const { return text; }

    std::string text;
};

class UpdateSeriesEv : public EventOf<EventId::UpdateSeriesEv> {};

class CheckSeriesCompleteEv : public EventOf<EventId::CheckSeriesCompleteEv> {
public:
    explicit CheckSeriesCompleteEv(Series* aSeries = nullptr) : series(aSeries) {}

    Series* series {nullptr};
};

class OpenSeriesPackageEv : public EventOf<EventId::OpenSeriesPackageEv> {
public:
    explicit OpenSeriesPackageEv(std::string aPackagePath = {}) : packagePath(std::move(aPackagePath)) {}

    std::string getString() const { return packagePath; }

    std::string packagePath;
};

// Comes back with the series that took the character.
class AddWubToSeriesEv : public EventOf<EventId::AddWubToSeriesEv> {
public:
    explicit AddWubToSeriesEv(Wub* aWub = nullptr) : wub(aWub) {}
    AddWubToSeriesEv(const DbTable& aDedu, const DbTable& aWubType, const DbTable& aSeries, Wub* aWub)
        : dedu(aDedu), wubType(aWubType), series(aSeries), wub(aWub) {}

    std::optional<DbTable> dedu;
    std::optional<DbTable> wubType;
    std::optional<DbTable> series;
    Wub* wub {nullptr};
    Series* seriesObject {nullptr};
};

// The album fills in the rectangle of the character's cell on its series page.
class OpenWubEv : public EventOf<EventId::OpenWubEv> {
public:
    explicit OpenWubEv(Wub* aWub = nullptr, int aMode = 0, const WindowRect& aRect = {})
        : wub(aWub), mode(aMode), rect(aRect) {}

    Wub* wub {nullptr};
    int mode {0};
    WindowRect rect;
};

class PickedWubEv : public EventOf<EventId::PickedWubEv> {
public:
    explicit PickedWubEv(Wub* aWub = nullptr, TreeItem* anItem = nullptr) : wub(aWub), item(anItem) {}

    Wub* wub {nullptr};
    TreeItem* item {nullptr};
};

class UnOfferWubEv : public EventOf<EventId::UnOfferWubEv> {
public:
    explicit UnOfferWubEv(Wub* aWub = nullptr) : wub(aWub) {}

    Wub* wub {nullptr};
};

// Built empty by its senders, which fill the fields.
class AddNewSeriesDataEv : public EventOf<EventId::AddNewSeriesDataEv> {
public:
    AddNewSeriesDataEv() = default;
    AddNewSeriesDataEv(const DbTable& aSeries, std::uint8_t aFlag) : series(aSeries), flag(aFlag) {}

    std::optional<DbTable> series;
    // 0: a series new to the catalogue; 1: an existing series whose record is replaced.
    std::uint8_t flag {0};
};

class OpenSeriesDEDuEv : public EventOf<EventId::OpenSeriesDEDuEv> {
public:
    explicit OpenSeriesDEDuEv(Series* aSeries = nullptr) : series(aSeries) {}

    Series* series {nullptr};
};

class CloseWubEv : public EventOf<EventId::CloseWubEv> {
public:
    explicit CloseWubEv(Wub* aWub = nullptr) : wub(aWub) {}

    Wub* wub {nullptr};
};

class ActivateWubEv : public EventOf<EventId::ActivateWubEv> {
public:
    explicit ActivateWubEv(Wub* aWub = nullptr) : wub(aWub) {}

    Wub* wub {nullptr};
};

// LocalDb, the first receiver, fills in the type, the series and the last-of-type flag for the
// receivers after it.
class RemoveWubfromTreeEv : public EventOf<EventId::RemoveWubfromTreeEv> {
public:
    explicit RemoveWubfromTreeEv(std::string aWubId = {}) : wubId(std::move(aWubId)) {}

    std::string getString() const { return wubId; }

    std::string wubId;
    std::string typeId;
    std::string seriesId;
    bool lastOfType {false};
};

class SetWubLocationEv : public EventOf<EventId::SetWubLocationEv> {
public:
    // location: "c" in the collection, "s" offered on the market.
    explicit SetWubLocationEv(std::string aLocation = {}, std::string aWubId = {})
        : location(std::move(aLocation)), wubId(std::move(aWubId)) {}

    std::string getString() const { return location; }

    std::string location;
    std::string wubId;
};

class AddWUBTypeEv : public EventOf<EventId::AddWUBTypeEv> {
public:
    AddWUBTypeEv() = default;
    AddWUBTypeEv(const DbTable& aWubType, const DbTable& aSeries) : wubType(aWubType), series(aSeries) {}

    std::optional<DbTable> wubType;
    std::optional<DbTable> series;
};

// Non-zero makes the tree's first character item current; zero clears the selection.
class SelectTreeItemEv : public EventOf<EventId::SelectTreeItemEv> {
public:
    explicit SelectTreeItemEv(int aSelect = 0) : select(aSelect) {}

    int select {0};
};

class ChangeWUBIdEv : public EventOf<EventId::ChangeWUBIdEv> {
public:
    explicit ChangeWUBIdEv(std::string anOldId = {}, std::string aNewId = {})
        : oldId(std::move(anOldId)), newId(std::move(aNewId)) {}

    std::string getString() const { return oldId; }

    std::string oldId;
    std::string newId;
};
