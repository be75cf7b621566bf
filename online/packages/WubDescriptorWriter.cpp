#include "online/packages/WubDescriptorWriter.h"

#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"
#include "online/packages/PackageFileError.h"
#include "online/packages/WubIdGenerator.h"

#include <thread>
#include <utility>

WubDescriptorWriter::WubDescriptorWriter(std::string path, std::string dataFolder,
                                         std::chrono::milliseconds keyPause, int retries)
    : m_path(std::move(path)), m_dataFolder(std::move(dataFolder)), m_keyPause(keyPause), m_retries(retries),
      m_file(m_path, platform::fs::ReplacingFile::Durability::Unflushed) {}

void WubDescriptorWriter::addKey(const std::string& section, const std::string& key, const std::string& value,
                                 bool paced) {
    if (paced && m_keyPause.count() > 0) {
        std::this_thread::sleep_for(m_keyPause);
    }
    m_keys.push_back({section, key, value});
}

void WubDescriptorWriter::writeKeys() {
    // Each key used to replace the whole file; one replacement for all of them leaves the same
    // file at a fraction of the disk work. The file is not flushed to disk: it is zipped at once,
    // and a build cut short by a crash is made again.
    for (int attempt = 0; attempt <= m_retries; ++attempt) {
        if (attempt > 0 && m_keyPause.count() > 0) {
            std::this_thread::sleep_for(m_keyPause);
        }
        const std::error_code error = m_file.write(m_keys);
        if (!error) {
            return;
        }
        traceLine("Local package builder: " + m_path + ": " + error.message());
    }
    // A descriptor missing its keys would install a character with holes in it: the build fails.
    throw PackageFileError(m_path);
}

void WubDescriptorWriter::addRow(const char* section, const DbTable& row, const std::string& suffix) {
    for (int i = 0; i < row.columnCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        addKey(section, row.nameAt(index) + suffix, row.valueAt(index), true);
    }
}

std::string WubDescriptorWriter::writeWubFile(const DbTable& types, WubIdGenerator& ids) {
    m_keys.clear();
    const std::string id = ids.generateWubId();
    addKey("DEDU", "ID", id, false);
    addRow("WUBTYPES", types, "");

    const std::string seriesId = types.getField(db::SERVERWUBTYPES::SERIESID);
    DbTable series(db::SERVERSERIES::TABLE, m_dataFolder);
    series.selectWhere(db::SERVERSERIES::SERIESID, seriesId);
    if (!series.fetchNext()) {
        // What was written before the failure stays, as when each key went to the file at once.
        writeKeys();
        throw Exception(std::string("No WUB present in series with where:") + db::SERVERSERIES::SERIESID +
                        seriesId);
    }
    addRow("SERIES", series, "");

    DbTable popData(db::SERVERPOPDATA::TABLE, m_dataFolder);
    popData.selectWhere(db::SERVERPOPDATA::SUBJECT, types.getField(db::SERVERWUBTYPES::TYPEID));
    for (int m = 0; popData.fetchNext(); ++m) {
        addRow("POPDATA", popData, m == 0 ? "" : std::to_string(m));
    }
    writeKeys();
    return id;
}
