/*
 * Groups the characters of one series by type, handing each one to the type whose TYPEID matches.
 * The series owns its types and the types own the characters; the parent is handed only a plain
 * pointer to each type, which the destructor takes back. The walk with nextType goes on from a
 * stored cursor until rewindTypes resets it.
 */
#include "core/catalogue/Series.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/tables/TableNames.h"

Series::Series(const DbTable& seriesRow, std::string backgroundImagePath, EventTarget* parent)
    : EventTarget(parent, "Series"), m_backgroundImagePath(std::move(backgroundImagePath)), m_row(seriesRow) {
}

Series::~Series() {
    // The types were attached to this series' parent: they leave it before they go.
    for (const auto& type : m_types) {
        if (parent() != nullptr) {
            parent()->removeEventTarget(type.get());
        }
    }
    m_types.clear();
}

bool Series::addWub(const DbTable& typeRow, const DbTable& wubRow, std::unique_ptr<Wub> wub) {
    const std::string typeId = typeRow.getField(db::WUBTYPES::TYPEID);
    for (const auto& type : m_types) {
        if (type->getTypeId() == typeId) {
            wub->setSeries(this);
            wub->setType(type.get());
            type->addWub(std::move(wub));
            // A type that wore the missing look still points to the placeholder's folder and model
            // file here; reading the row again brings back its own.
            type->readAttributes(typeRow);
            ++m_wubCount;
            return true;
        }
    }
    // The constructor throws when a name in the row or attribute file leaves its folder; at this
    // point neither the list nor the counts have changed.
    auto type = std::make_unique<WubType>(typeRow, wubRow, this);
    if (parent() != nullptr) {
        parent()->addEventTarget(type.get());
    }
    wub->setSeries(this);
    wub->setType(type.get());
    type->addWub(std::move(wub));
    ++m_wubCount;
    // The type enters the list only once it has its first character, since isComplete and
    // openFirstDedu throw on a type without one.
    m_types.push_back(std::move(type));
    ++m_typeCount;
    return false;
}

void Series::removeWub(Wub& wub) {
    const std::string typeId = wub.getTypeId();
    for (const auto& type : m_types) {
        if (type->getTypeId() == typeId) {
            // The character object outlives this call: its type sets it aside or turns it into the
            // placeholder, so the caller's reference stays valid.
            type->removeWub(&wub);
            break;
        }
    }
    --m_wubCount;
}

void Series::removeWubById(const std::string& typeId, const std::string& wubId) {
    for (const auto& type : m_types) {
        if (type->getTypeId() == typeId) {
            type->removeWubById(wubId);
            break;
        }
    }
    --m_wubCount;
}

bool Series::hasType(const std::string& typeId) const {
    for (const auto& type : m_types) {
        if (type->getTypeId() == typeId) {
            return true;
        }
    }
    return false;
}

bool Series::isComplete() const {
    for (const auto& type : m_types) {
        if (!type->firstWub().hasFileName()) {
            return false;
        }
    }
    return true;
}

void Series::openFirstDedu() {
    Wub* withSound = nullptr;
    for (const auto& type : m_types) {
        if (Wub* wub = type->openFirstWub()) {
            withSound = wub;
        }
    }
    if (withSound != nullptr) {
        withSound->playSound();
    }
}

WubType* Series::nextType() {
    if (m_typeCursor >= m_types.size()) {
        return nullptr;
    }
    return m_types[m_typeCursor++].get();
}

std::string Series::getName() const {
    return m_row.getField(db::SERIES::NAME);
}

std::string Series::getSeriesId() const {
    return m_row.getField(db::SERIES::SERIESID);
}

// A character's series id is read here, with the series: Wub needs nothing of Series, which owns
// the character's type.
std::string Wub::getSeriesId() const {
    // Empty until setSeries has been called.
    return m_series != nullptr ? m_series->getSeriesId() : std::string();
}
