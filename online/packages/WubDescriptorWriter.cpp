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
      m_file(m_path) {}

void WubDescriptorWriter::writeKey(const std::string& section, const std::string& key,
                                   const std::string& value, bool paced) {
    for (int attempt = 0; attempt <= m_retries; ++attempt) {
        if (paced && m_keyPause.count() > 0) {
            std::this_thread::sleep_for(m_keyPause);
        }
        try {
            m_file.writeString(section, key, value);
            return;
        } catch (const Exception& e) {
            traceLine("Local package builder: " + m_path + " [" + section + "] " + key + ": " + e.text());
        }
    }
    // A descriptor missing a key would install a character with holes in it: the build fails.
    throw PackageFileError(m_path);
}

void WubDescriptorWriter::writeRow(const char* section, const DbTable& row, const std::string& suffix) {
    for (int i = 0; i < row.columnCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        writeKey(section, row.nameAt(index) + suffix, row.valueAt(index), true);
    }
}

std::string WubDescriptorWriter::writeWubFile(const DbTable& types, WubIdGenerator& ids) {
    const std::string id = ids.generateWubId();
    writeKey("DEDU", "ID", id, false);
    writeRow("WUBTYPES", types, "");

    const std::string seriesId = types.getField(db::SERVERWUBTYPES::SERIESID);
    DbTable series(db::SERVERSERIES::TABLE, m_dataFolder);
    series.selectWhere(db::SERVERSERIES::SERIESID, seriesId);
    if (!series.fetchNext()) {
        throw Exception(std::string("No WUB present in series with where:") + db::SERVERSERIES::SERIESID +
                        seriesId);
    }
    writeRow("SERIES", series, "");

    DbTable popData(db::SERVERPOPDATA::TABLE, m_dataFolder);
    popData.selectWhere(db::SERVERPOPDATA::SUBJECT, types.getField(db::SERVERWUBTYPES::TYPEID));
    for (int m = 0; popData.fetchNext(); ++m) {
        writeRow("POPDATA", popData, m == 0 ? "" : std::to_string(m));
    }
    return id;
}
