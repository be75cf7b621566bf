#pragma once
// The interface of one table of the text database: step through the records that match a filter,
// read and set values by column name, and append, rewrite or remove records.

#include <string>

class Table {
public:
    explicit Table(std::string tableName) : m_tableName(std::move(tableName)) {}
    virtual ~Table() = default;

    virtual bool fetchNext() = 0;
    virtual void addRecord() = 0;
    // The number in decimal, then as setField(name, text).
    void setField(const std::string& name, int value) { setField(name, std::to_string(value)); }
    virtual void setField(const std::string& name, const std::string& value) = 0;
    virtual void updateWhere(const std::string& column, const std::string& value) = 0;
    virtual const std::string& getField(const std::string& name) const = 0;
    virtual int countMatching() = 0;
    virtual void deleteMatching() = 0;
    virtual std::string getPath() const { return m_tableName; }

    const std::string& tableName() const { return m_tableName; }
    const std::string& errorText() const { return m_errorText; }

protected:
    Table(const Table&) = default;
    Table& operator=(const Table&) = default;

    std::string m_tableName;
    std::string m_errorText;
};
