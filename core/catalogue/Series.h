#pragma once
// One series of the collection: its SERIES row, its background picture and its character types
// in the order they arrived.

#include "core/events/EventTarget.h"
#include "core/tables/DbTable.h"

#include <memory>
#include <string>
#include <vector>

class Wub;
class WubType;

class Series : public EventTarget {
public:
    Series(const DbTable& seriesRow, std::string backgroundImagePath, EventTarget* parent);
    ~Series() override;

    // Gives the character to the type of the type row's TYPEID, creating the type (as a child of
    // this series' parent, so that events delivered there reach it) when there is none; answers
    // whether the type existed.
    bool addWub(const DbTable& typeRow, const DbTable& wubRow, std::unique_ptr<Wub> wub);
    void removeWub(Wub& wub);
    void removeWubById(const std::string& typeId, const std::string& wubId);
    bool hasType(const std::string& typeId) const;
    // True without types; false when a type's first character is a placeholder. Throws
    // std::out_of_range for a type without characters.
    bool isComplete() const;
    // Opens the first character of every type, then plays the sound of the last one with a sound.
    void openFirstDedu();
    void rewindTypes() { m_typeCursor = 0; }
    // The type at the cursor, moving the cursor on; nullptr at the end.
    WubType* nextType();

    std::string getName() const;
    std::string getSeriesId() const;
    const DbTable& getRow() const { return m_row; }
    const std::string& backgroundImagePath() const { return m_backgroundImagePath; }
    void setBackgroundImagePath(std::string path) { m_backgroundImagePath = std::move(path); }
    int getWubCount() const { return m_wubCount; }
    int getTypeCount() const { return m_typeCount; }
    WubType& getType(int i) const { return *m_types.at(static_cast<std::size_t>(i)); }
    bool isMarkedComplete() const { return m_completeMark; }
    void markComplete() { m_completeMark = true; }

private:
    std::string m_backgroundImagePath;
    DbTable m_row;
    int m_wubCount {0};
    int m_typeCount {0};
    std::vector<std::unique_ptr<WubType>> m_types;
    std::size_t m_typeCursor {0};
    bool m_completeMark {false};
};
