/*
 * Keeps the catalogue of series in memory and answers the events that fill, change and shrink it.
 * Creating a character is a round trip: onAllocWUBEv marks the id, builds the character in
 * m_newWub and sends AddWubToSeriesEv from the root; that event comes back to onAddWubToSeriesEv,
 * which moves the character into its series. The series must already have been added through
 * onAddNewSeriesDataEv. The two handlers that take a character away also pass its id to forgetId,
 * so that the id can be allocated again.
 */
#include "core/catalogue/Wubker.h"

#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/events/AgentEvents.h"
#include "core/events/CatalogueEvents.h"
#include "core/events/TravellingEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/runtime/RootFolders.h"
#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/TableNames.h"

#include "platform/FileSystem.h"
#include "platform/PathJoin.h"

#include <algorithm>

namespace {} // namespace

Wubker::Wubker(EventTarget* parent) : EventTarget(parent, "Wubker") {
    on<&Wubker::onAllocWUBEv>();
    on<&Wubker::onOpenWUBPackEv>();
    on<&Wubker::onAddWUBEv>();
    on<&Wubker::onUpdateSeriesEv>();
    on<&Wubker::onOpenSeriesPackageEv>();
    on<&Wubker::onAddWubToSeriesEv>();
    on<&Wubker::onExchangeDeduEv>();
    on<&Wubker::onAddNewSeriesDataEv>();
    on<&Wubker::onOpenAgentEv>();
    on<&Wubker::onRemoveWubfromTreeEv>();
    on<&Wubker::onAddWUBTypeEv>();
    on<&Wubker::onChangeWUBIdEv>();
}

Wubker::~Wubker() {
    // Members are destroyed in reverse order of declaration, so without these lines the series
    // would outlive the installer and the id map.
    m_newWub.reset();
    m_series.clear();
}

void Wubker::onOpenWUBPackEv(OpenWUBPackEv& event) {
    m_installer.installPackage(event.packagePath);
}

void Wubker::onAddWUBEv(AddWUBEv& event) {
    m_installer.placeWubFiles(event);
}

void Wubker::onOpenSeriesPackageEv(OpenSeriesPackageEv& event) {
    m_installer.installSeriesPackage(event.packagePath);
}

void Wubker::onExchangeDeduEv(ExchangeDeduEv& event) {
    Wub* wub = event.wub;
    if (wub == nullptr || wub->type() == nullptr) {
        return;
    }
    // The id is read before the character may become a placeholder, which has none.
    const std::string id = wub->getId();
    m_installer.packWubForExchange(event);
    // With lastOfType zero the character leaves its series; otherwise it stays as a placeholder,
    // so the type keeps an entry.
    if (event.lastOfType == 0) {
        removeWubFromSeries(*wub);
    } else {
        wub->becomeMissing();
    }
    forgetId(id);
}

void Wubker::send(Event& event) {
    sendFromRoot(*this, event);
}

// Catalogue --------------------------------------------------------------------------------------

Series* Wubker::getSeries(int i) const {
    // A negative index becomes a huge unsigned number in the cast, so at() throws for -1 just as
    // it does past the end.
    return m_series.at(static_cast<std::size_t>(i)).get();
}

int Wubker::getTypeCount(int i) const {
    return getSeries(i)->getTypeCount();
}

int Wubker::getWubCount(int i, int j) const {
    return getSeries(i)->getType(j).getWubCount();
}

Wub* Wubker::getWub(int i, int j, int k) const {
    return &getSeries(i)->getType(j).getWub(k);
}

int Wubker::indexOfSeries(const Series* series) const {
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        if (m_series[i].get() == series) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Series* Wubker::nextSeries(const Series* series) const {
    // An unknown series has index -1, and -1 + 1 = 0 picks the first one. In a list of three the
    // last has index 2, and 3 < 3 fails, which gives nullptr.
    const std::size_t next = static_cast<std::size_t>(indexOfSeries(series) + 1);
    return next < m_series.size() ? m_series[next].get() : nullptr;
}

Series* Wubker::previousSeries(const Series* series) const {
    const int index = indexOfSeries(series);
    return index > 0 ? m_series[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

Series* Wubker::findSeriesById(const std::string& id) const {
    Series* found = nullptr;
    for (const auto& series : m_series) {
        if (series->getSeriesId() == id) {
            found = series.get();
        }
    }
    return found;
}

namespace {

// The scan goes on after a match, so a later character replaces an earlier one; the result stays
// owned by its type.
template <typename Match>
Wub* findLastWub(const std::vector<std::unique_ptr<Series>>& list, Match match) {
    Wub* found = nullptr;
    for (const auto& series : list) {
        for (int j = 0; j < series->getTypeCount(); ++j) {
            const WubType& type = series->getType(j);
            for (int k = 0; k < type.getWubCount(); ++k) {
                Wub& wub = type.getWub(k);
                if (match(wub)) {
                    found = &wub;
                }
            }
        }
    }
    return found;
}

} // namespace

Wub* Wubker::findWubById(const std::string& id) const {
    return findLastWub(m_series,
                       [&id](const Wub& wub) { return platform::fs::equalsIgnoringCase(wub.getId(), id); });
}

Wub* Wubker::findWubByName(const std::string& path) const {
    return findLastWub(
        m_series, [&path](const Wub& wub) { return platform::fs::equalsIgnoringCase(wub.filePath(), path); });
}

void Wubker::onAllocWUBEv(AllocWUBEv& event) {
    if (!event.dedu || !event.wubType || !event.series) {
        return;
    }
    const std::string id = event.dedu->getField(db::DEDU::ID);
    const bool hasFile = !event.dedu->getField(db::DEDU::FILENAME).empty();
    // A row with a FILENAME is refused when its id is taken; a row without one may repeat an id.
    // Flag 0 keeps the GUI from showing the refused character.
    if (hasFile && isAllocated(id)) {
        event.flag = 0;
        return;
    }
    m_allocatedIds[id] = allocatedMark;

    m_newWub = std::make_unique<Wub>(this, installFolder(), *event.dedu);
    // The plain pointer is kept because m_newWub is empty once the series has taken the character;
    // the object itself does not move.
    Wub* const wub = m_newWub.get();
    AddWubToSeriesEv add(*event.dedu, *event.wubType, *event.series, wub);
    // Delivery is synchronous, so when send returns, onAddWubToSeriesEv has either emptied
    // m_newWub or left it alone. An exception undoes the id mark, so that the same id can be tried
    // again.
    try {
        send(add);
    } catch (...) {
        m_newWub.reset();
        m_allocatedIds.erase(id);
        throw;
    }
    if (m_newWub) {
        // No series of that id took it: the character is not in the catalogue.
        m_newWub.reset();
        m_allocatedIds.erase(id);
        event.flag = 0;
        logError("Wubker: character " + id + " names series " + event.series->getField(db::SERIES::SERIESID) +
                 ", which is not in the catalogue");
        return;
    }
    event.wub = wub;
    event.seriesObject = add.seriesObject;
}

void Wubker::onAddWubToSeriesEv(AddWubToSeriesEv& add) {
    // Only the character this target is creating can be handed over; the senders announce
    // every series before its characters, so an unknown series is passed over.
    if (add.wub == nullptr || add.wub != m_newWub.get() || !add.series || !add.wubType || !add.dedu) {
        return;
    }
    Series* series = findSeriesById(add.series->getField(db::SERIES::SERIESID));
    if (series == nullptr) {
        return;
    }
    add.seriesObject = series;
    // Moving out of m_newWub is also the signal to onAllocWUBEv that the character was accepted.
    series->addWub(*add.wubType, *add.dedu, std::move(m_newWub));
}

void Wubker::onAddWUBTypeEv(AddWUBTypeEv& added) {
    if (!added.series || !added.wubType) {
        return;
    }
    const std::string seriesId = added.series->getField(db::SERIES::SERIESID);
    Series* series = findSeriesById(seriesId);
    if (series == nullptr) {
        throw Exception("AddWUBTypeEv: Series " + seriesId + "DOes not exist in the Wubker");
    }
    if (series->hasType(added.wubType->getField(db::WUBTYPES::TYPEID))) {
        return;
    }
    DbTable dedu(db::DEDU::TABLE, "");
    dedu.clearValues();
    // The cleared row makes a character without a file, which stands for the type in the
    // catalogue. Flag 1 lets the GUI show it.
    AllocWUBEv alloc(dedu, *added.wubType, *added.series, 1);
    send(alloc);
}

void Wubker::onAddNewSeriesDataEv(AddNewSeriesDataEv& data) {
    if (!data.series) {
        return;
    }
    std::string id = data.series->getField(db::SERIES::SERIESID);
    if (id.empty()) {
        id = defaultSeriesId;
    }
    const std::string picture = data.series->getField(db::SERIES::BGIMAGEFNAME);
    const std::string background =
        platform::fs::joinPath(installFolder(), picture.empty() ? defaultBackground : picture);
    // Flag 0 appends without looking for an existing id. Any other flag changes just the
    // background of a known series and does nothing for an unknown one.
    if (data.flag == 0) {
        m_series.push_back(std::make_unique<Series>(*data.series, background, this));
    } else if (Series* series = findSeriesById(id)) {
        series->setBackgroundImagePath(background);
    }
}

void Wubker::onUpdateSeriesEv(UpdateSeriesEv& /*event*/) {
    for (const auto& series : m_series) {
        if (series->isComplete()) {
            series->markComplete();
        }
    }
}

void Wubker::onOpenAgentEv(OpenAgentEv& open) {
    // The counts are tested from the outside in, because getTypeCount(0) throws on an empty
    // catalogue. If the first type of the first series has no character, open.wub stays null even
    // when later types have some.
    if (open.wub == nullptr && getSeriesCount() > 0 && getTypeCount(0) > 0 && getWubCount(0, 0) > 0) {
        open.wub = getWub(0, 0, 0);
    }
}

void Wubker::forgetId(const std::string& id) {
    if (m_allocatedIds.erase(id) == 0) {
        const std::string line = id + "not found for delete";
        logError(line);
        if (traceEnabled()) {
            traceLine(line);
        }
    }
}

void Wubker::onRemoveWubfromTreeEv(RemoveWubfromTreeEv& remove) {
    if (traceEnabled()) {
        traceLine("LocalDb::onRemoveWubfromTreeEv " + remove.wubId);
    }
    for (const auto& series : m_series) {
        // The series and type ids come from an earlier receiver of the event, so this handler must
        // run after it. The first series with the id is taken here, whereas findSeriesById takes
        // the last.
        if (series->getSeriesId() == remove.seriesId) {
            series->removeWubById(remove.typeId, remove.wubId);
            break;
        }
    }
    forgetId(remove.wubId);
}

void Wubker::onChangeWUBIdEv(ChangeWUBIdEv& change) {
    Wub* wub = findWubById(change.oldId);
    if (wub == nullptr) {
        return;
    }
    wub->setId(change.newId);
    // The map follows the character, so that the new id is known and the old one is free.
    if (m_allocatedIds.erase(change.oldId) != 0) {
        m_allocatedIds[change.newId] = allocatedMark;
    }
}

void Wubker::removeWubFromSeries(Wub& wub) {
    if (wub.series() == nullptr) {
        return;
    }
    const std::string name = wub.series()->getName();
    for (const auto& series : m_series) {
        // Series are matched by name, not by pointer, so of two with the same name the earlier one
        // is asked.
        if (series->getName() == name) {
            series->removeWub(wub);
            return;
        }
    }
}
