/*
 * Turns a received package into an installed one: the constructor fixes both paths, install
 * deciphers the received file into the plain one and sends that through the root, and the
 * destructor removes both. The object must therefore outlive any use of the plain file. Announcing
 * needs no object and works from the tables alone.
 */
#include "hub/app/ReceivedPackage.h"

#include "hub/app/PathParts.h"

#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/Exception.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t receivedPrefixLength = 2;

// The first record of the table whose column holds value; false when there is none.
bool findRow(DbTable& table, const std::string& column, const std::string& value) {
    table.selectWhere("", "");
    while (table.fetchNext()) {
        if (table.getField(column) == value) {
            // The table stays on this row, and callers read its fields next.
            return true;
        }
    }
    return false;
}

} // namespace

std::string ReceivedPackage::plainPathFor(const std::string& receivedPath) {
    const PathParts parts(receivedPath);
    // The extension does not count towards the length: "en.wbp" throws because nothing would be
    // left, while "ent.wbp" gives "t.wbp".
    if (parts.fileName.size() <= receivedPrefixLength) {
        throw Exception("The received package name is too short: " + receivedPath);
    }
    return parts.drive + parts.folder + parts.fileName.substr(receivedPrefixLength) + ".wbp";
}

// The plain path is derived from the resolved received path, so m_receivedPath must stay declared
// before m_plainPath.
ReceivedPackage::ReceivedPackage(std::string receivedPath)
    : m_receivedPath(platform::fs::resolvePath(receivedPath)), m_plainPath(plainPathFor(m_receivedPath)) {}

ReceivedPackage::~ReceivedPackage() {
    std::error_code ignored;
    // The error-code form keeps a failed removal from throwing out of the destructor; a plain copy
    // that was never made is no error.
    std::filesystem::remove(m_plainPath, ignored);
    std::filesystem::remove(m_receivedPath, ignored);
}

void ReceivedPackage::install(EventTarget& root) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_receivedPath, error)) {
        // The scrambler would say so in a box of its own and go on with nothing.
        throw Exception("The received package " + m_receivedPath + " does not exist");
    }
    // A working copy, deleted once installed: no need to wait for the disk.
    EncryptorDecryptor(m_receivedPath, m_plainPath, EncryptorDecryptor::Durability::Unflushed).decrypt();
    OpenWUBPackEv open(m_plainPath);
    sendFromRoot(root, open);
}

void ReceivedPackage::announce(EventTarget& root, const std::string& id) {
    DbTable dedu(db::DEDU::TABLE, "");
    if (id.empty() || !findRow(dedu, db::DEDU::ID, id)) {
        return;
    }
    DbTable types(db::WUBTYPES::TABLE, "");
    DbTable series(db::SERIES::TABLE, "");
    // Each lookup takes its key from the row found just before, character to type to series, so
    // the order is fixed.
    findRow(types, db::WUBTYPES::TYPEID, dedu.getField(db::DEDU::TYPEID));
    findRow(series, db::SERIES::SERIESID, types.getField(db::WUBTYPES::SERIESID));
    AllocWUBEv alloc(dedu, types, series, 1);
    sendFromRoot(root, alloc);
}
