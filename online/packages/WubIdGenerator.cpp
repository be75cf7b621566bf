#include "online/packages/WubIdGenerator.h"

#include "core/settings/Exception.h"
#include "core/settings/Log.h"
#include "core/tables/DbTable.h"
#include "core/tables/TableNames.h"

#include <utility>

WubIdGenerator::WubIdGenerator(std::string dataFolder, std::function<int()> draw)
    : m_dataFolder(std::move(dataFolder)), m_draw(std::move(draw)) {}

std::string WubIdGenerator::generateWubId() {
    DbTable wubs(db::SERVERWUBS::TABLE, m_dataFolder);
    // Shuffled in place: each attempt goes on from the previous attempt's order.
    std::string letters = alphabet;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        for (std::size_t i = letters.size() - 1; i >= 1; --i) {
            const std::size_t j = static_cast<std::size_t>(m_draw()) % i;
            std::swap(letters[i], letters[j]);
        }
        // Rows hold the id with its prefix, so that is what a repeat is looked for by.
        const std::string id = prefix + letters.substr(0, idLength);
        wubs.selectWhere(db::SERVERWUBS::ID, id);
        if (wubs.fetchNext()) {
            continue;
        }
        wubs.clearValues();
        wubs.setField(db::SERVERWUBS::ID, id);
        wubs.setField(db::SERVERWUBS::TYPEID, "-");
        wubs.setField(db::SERVERWUBS::USERCUSTODY, "-");
        wubs.setField(db::SERVERWUBS::LOCATION, "-");
        try {
            wubs.addRecord();
            return id;
        } catch (const Exception& e) {
            traceLine("generateWubId: " + id + " not recorded: " + e.text());
        }
    }
    throw Exception("Cannot record a new character id in SERVERWUBS");
}
