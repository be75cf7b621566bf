/*
 * Keeps the catalogue, series holding types holding characters, and installs and packs character
 * packages. execEvent lets the base class deliver an event first and then reacts to the ids it
 * knows. Handlers send further events from the root, and these can come back here before the send
 * returns: onAllocWUBEv parks a new character in m_newWub, and the nested onAddWubToSeriesEv moves
 * it into its series. m_allocatedIds tracks the ids in use and has to change together with the
 * catalogue.
 */
#include "core/Wubker.h"

#include "core/AgentEvents.h"
#include "core/CatalogueEvents.h"
#include "core/DbTable.h"
#include "core/ErrorEv.h"
#include "core/Exception.h"
#include "core/FolderName.h"
#include "core/GlobalControl.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Series.h"
#include "core/TableNames.h"
#include "core/TravellingEvents.h"
#include "core/UnzipArchive.h"
#include "core/Wub.h"
#include "core/WubGraphics.h"
#include "core/WubType.h"
#include "core/ZipArchive.h"

#include "platform/CodeSignature.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t errorCode = 1;

[[noreturn]] void fail(const std::string& message) {
    throw ErrorEv(message, "", errorCode);
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// One backslash between folder and name, unless the folder already ends with a separator.
std::string join(const std::string& folder, const std::string& name) {
    // An empty folder adds no separator, so the name stays relative. Results mix both separators,
    // as in "a/b\c", and pass through onDisk before std::filesystem sees them.
    if (folder.empty() || isSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "\\" + name;
}

std::string onDisk(const std::string& path) {
    return platform::fs::resolvePath(path);
}

std::string installFolder() {
    const GlobalControl* root = GlobalControl::current();
    return root != nullptr ? root->installPath() : std::string(".");
}

// Only the part after the last dot counts: "Mia.2.WUB" has the extension WUB, and a name without a
// dot has none.
bool hasExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && platform::fs::equalsIgnoringCase(name.substr(dot + 1), extension);
}

struct FolderEntry {
    std::string name;
    bool isFolder {false};
};

// The entries of a folder in byte order of their names ("." and ".." are never listed).
std::vector<FolderEntry> listFolder(const std::string& folder, std::error_code& error) {
    std::vector<FolderEntry> entries;
    // An error ends the walk and the entries read so far are still returned, so a caller that
    // needs the whole listing has to look at error.
    for (fs::directory_iterator it(onDisk(folder), error), end; !error && it != end; it.increment(error)) {
        // Kept apart from error: an entry whose kind cannot be read is listed as a file and does
        // not stop the walk.
        std::error_code statusError;
        entries.push_back({it->path().filename().string(), it->is_directory(statusError)});
    }
    // The file system promises no order; sorting makes choices such as the first descriptor in
    // installPackage repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

// Copies a file, replacing the target; failures throw "Cannot copy %s, error: %d".
void copyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(onDisk(from), onDisk(to), fs::copy_options::overwrite_existing, error);
    if (error) {
        fail("Cannot copy " + from + ", error: " + std::to_string(error.value()));
    }
}

// A folder made with mkdtemp in the working directory, removed with its content when the
// installation ends, however it ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the final name over the six X characters, so it needs a writable string.
        std::string pattern = std::string(Wubker::temporaryFolderPrefix) + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail("Cannot create directory " + pattern);
        }
        std::error_code error;
        // The absolute path keeps the folder reachable if the working directory changes later; if
        // it cannot be formed, the relative one has to do.
        const fs::path absolute = fs::absolute(pattern, error);
        m_path = error ? pattern : absolute.string();
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code error;
        // The error is dropped because this may run while an exception is passing through, when a
        // second one would end the program.
        fs::remove_all(m_path, error);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Reads the leading digits of text; none gives 0.
int leadingNumber(const std::string& text) {
    int n = 0;
    for (const char c : text) {
        // The limit is tested before another digit is added: n is then at most 100,000,000 and the
        // result at most 1,000,000,009, which fits an int. The text "12.old" gives 12.
        if (c < '0' || c > '9' || n > 100000000) {
            break;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

Wubker::Wubker(EventTarget* parent) : EventTarget(parent, "Wubker") {}

// Characters and series were built with a pointer to this object, so they are destroyed here,
// before the other members and the base class go.
Wubker::~Wubker() {
    m_newWub.reset();
    m_series.clear();
}

void Wubker::execEvent(Event& event) {
    // The base class runs first, so receivers further down have handled the event before this
    // object does.
    EventTarget::execEvent(event);
    // The id alone tells the class of the event, so each cast below holds only for its own case.
    switch (static_cast<EventId>(event.getId())) {
    case EventId::AllocWUBEv:
        onAllocWUBEv(static_cast<AllocWUBEv&>(event));
        break;
    case EventId::OpenWUBPackEv:
        installPackage(static_cast<OpenWUBPackEv&>(event).packagePath);
        break;
    case EventId::AddWUBEv:
        placeWubFiles(static_cast<AddWUBEv&>(event));
        break;
    case EventId::UpdateSeriesEv:
        onUpdateSeriesEv();
        break;
    case EventId::OpenSeriesPackageEv:
        installSeriesPackage(static_cast<OpenSeriesPackageEv&>(event).packagePath);
        break;
    case EventId::AddWubToSeriesEv:
        onAddWubToSeriesEv(event);
        break;
    case EventId::ExchangeDeduEv:
        packWubForExchange(static_cast<ExchangeDeduEv&>(event));
        break;
    case EventId::AddNewSeriesDataEv:
        onAddNewSeriesDataEv(event);
        break;
    case EventId::OpenAgentEv:
        onOpenAgentEv(event);
        break;
    case EventId::RemoveWubfromTreeEv:
        onRemoveWubfromTreeEv(event);
        break;
    case EventId::AddWUBTypeEv:
        onAddWUBTypeEv(event);
        break;
    case EventId::ChangeWUBIdEv:
        onChangeWUBIdEv(event);
        break;
    default:
        break;
    }
}

void Wubker::send(Event& event) {
    sendFromRoot(*this, event);
}

// Catalogue --------------------------------------------------------------------------------------

Series* Wubker::getSeries(int i) const {
    // A negative index turns into a huge unsigned one, so it throws std::out_of_range just like an
    // index past the end.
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
    // For a series not in the list indexOfSeries gives -1, so the result is the first series;
    // after the last one it is null.
    const std::size_t next = static_cast<std::size_t>(indexOfSeries(series) + 1);
    return next < m_series.size() ? m_series[next].get() : nullptr;
}

Series* Wubker::previousSeries(const Series* series) const {
    const int index = indexOfSeries(series);
    // Null both for the first series and for one that is not in the list.
    return index > 0 ? m_series[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

// Goes through the whole list, so of several series with the same id the last one wins.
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

// Visits every character and keeps the latest match, so duplicates resolve to the last one, as in
// findSeriesById.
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

// Creates a character and has the catalogue take it through a nested event. Flag 0 tells the
// sender that nothing was added; wub and seriesObject are filled in only on success.
void Wubker::onAllocWUBEv(AllocWUBEv& event) {
    if (!event.dedu || !event.wubType || !event.series) {
        return;
    }
    const std::string id = event.dedu->getField(db::DEDU::ID);
    const bool hasFile = !event.dedu->getField(db::DEDU::FILENAME).empty();
    // Only rows with a file name are held to one per id. A row without one, such as the cleared
    // row from onAddWUBTypeEv, passes however often it comes.
    if (hasFile && isAllocated(id)) {
        event.flag = 0;
        return;
    }
    // Entered before the send, so a nested request for the same id is already refused. Both
    // failure paths below take it out again.
    m_allocatedIds[id] = allocatedMark;

    m_newWub = std::make_unique<Wub>(this, installFolder(), *event.dedu);
    // A plain pointer is kept because ownership leaves m_newWub during the send, while the address
    // stays the same.
    Wub* const wub = m_newWub.get();
    AddWubToSeriesEv add(*event.dedu, *event.wubType, *event.series, wub);
    try {
        send(add);
    } catch (...) {
        m_newWub.reset();
        m_allocatedIds.erase(id);
        throw;
    }
    // Still holding the character means that onAddWubToSeriesEv did not move it away.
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

void Wubker::onAddWubToSeriesEv(Event& event) {
    auto& add = static_cast<AddWubToSeriesEv&>(event);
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
    // The move empties m_newWub, and onAllocWUBEv reads exactly that as the sign that the
    // character was taken.
    series->addWub(*add.wubType, *add.dedu, std::move(m_newWub));
}

void Wubker::onAddWUBTypeEv(Event& event) {
    auto& added = static_cast<AddWUBTypeEv&>(event);
    if (!added.series || !added.wubType) {
        return;
    }
    const std::string seriesId = added.series->getField(db::SERIES::SERIESID);
    Series* series = findSeriesById(seriesId);
    if (series == nullptr) {
        // A type for an unknown series throws here, whereas a character for one is passed over and
        // reported through the flag.
        throw Exception("AddWUBTypeEv: Series " + seriesId + "DOes not exist in the Wubker");
    }
    if (series->hasType(added.wubType->getField(db::WUBTYPES::TYPEID))) {
        return;
    }
    // A type enters its series along with a character, so a new type is brought in by a
    // placeholder made from a cleared row.
    DbTable dedu(db::DEDU::TABLE, "");
    dedu.clearValues();
    AllocWUBEv alloc(dedu, *added.wubType, *added.series, 1);
    send(alloc);
}

void Wubker::onAddNewSeriesDataEv(Event& event) {
    auto& data = static_cast<AddNewSeriesDataEv&>(event);
    if (!data.series) {
        return;
    }
    // The default id serves only the lookup below; a new Series is built from the row as it came.
    std::string id = data.series->getField(db::SERIES::SERIESID);
    if (id.empty()) {
        id = defaultSeriesId;
    }
    const std::string picture = data.series->getField(db::SERIES::BGIMAGEFNAME);
    const std::string background = join(installFolder(), picture.empty() ? defaultBackground : picture);
    // Flag 0 adds a series without looking for an existing one. Any other value only changes the
    // background of a known series, and an unknown id is ignored.
    if (data.flag == 0) {
        m_series.push_back(std::make_unique<Series>(*data.series, background, this));
    } else if (Series* series = findSeriesById(id)) {
        series->setBackgroundImagePath(background);
    }
}

void Wubker::onUpdateSeriesEv() {
    for (const auto& series : m_series) {
        if (series->isComplete()) {
            series->markComplete();
        }
    }
}

void Wubker::onOpenAgentEv(Event& event) {
    auto& open = static_cast<OpenAgentEv&>(event);
    // A character chosen by the sender is kept. The counts are tested from the outside in, because
    // each getter needs the level above it to exist.
    if (open.wub == nullptr && getSeriesCount() > 0 && getTypeCount(0) > 0 && getWubCount(0, 0) > 0) {
        open.wub = getWub(0, 0, 0);
    }
}

void Wubker::forgetId(const std::string& id) {
    // An id that was not registered is logged and otherwise ignored, so the removal that led here
    // still completes.
    if (m_allocatedIds.erase(id) == 0) {
        const std::string line = id + "not found for delete";
        logError(line);
        if (traceEnabled()) {
            traceLine(line);
        }
    }
}

void Wubker::onRemoveWubfromTreeEv(Event& event) {
    auto& remove = static_cast<RemoveWubfromTreeEv&>(event);
    if (traceEnabled()) {
        traceLine("LocalDb::onRemoveWubfromTreeEv " + remove.wubId);
    }
    for (const auto& series : m_series) {
        if (series->getSeriesId() == remove.seriesId) {
            series->removeWubById(remove.typeId, remove.wubId);
            break;
        }
    }
    // The id is freed even if no series matched, so that it can be allocated again.
    forgetId(remove.wubId);
}

void Wubker::onChangeWUBIdEv(Event& event) {
    auto& change = static_cast<ChangeWUBIdEv&>(event);
    // An unknown old id changes nothing, neither a character nor the map.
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

// Packages ---------------------------------------------------------------------------------------

void Wubker::installPackage(const std::string& packagePath) {
    const TemporaryFolder temporary;
    const std::string& folder = temporary.path();

    const std::string copy = join(folder, fileNameOf(packagePath));
    copyFile(packagePath, copy);
    {
        // The inner block closes the archive before the folder is searched.
        UnzipArchive archive(onDisk(copy));
        if (!archive.isOpen()) {
            fail("Cannot open " + copy);
        }
        extractAll(archive.handle(), folder, false);
    }

    std::error_code error;
    // Series packages go first. Each one is deleted after unpacking, so placeWubFiles does not
    // find it among the files to copy into the type folder.
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder && hasExtension(entry.name, seriesPackageExtension)) {
            OpenSeriesPackageEv open(join(folder, entry.name));
            send(open);
        }
    }

    std::string descriptor;
    // Listed anew, since the loop above has removed files. The first descriptor in byte order is
    // used, and placeWubFiles leaves out the others.
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder && hasExtension(entry.name, descriptorExtension)) {
            descriptor = entry.name;
            break;
        }
    }
    if (descriptor.empty()) {
        fail("Error " + std::to_string(error ? error.value() : fileNotFoundCode) +
             " when trying to search for a WUB file in a package");
    }

    if (WubGraphics* graphics = WubGraphics::installed()) {
        // Done before the files are placed, so the converted pictures are the ones installed.
        // Without installed graphics they are copied as they are.
        graphics->convertPictures(folder);
    }

    AddWUBEv add(folder, descriptor);
    add.dedu.emplace(db::DEDU::TABLE, "");
    add.wubType.emplace(db::WUBTYPES::TABLE, "");
    add.series.emplace(db::SERIES::TABLE, "");
    add.popData.emplace(db::POPDATA::TABLE, "");
    // placeWubFiles runs within this call, so the files are in place when it returns; an exception
    // from it skips the update library.
    send(add);

    // Looked for while the package's own copy is still there, not in the type folder, where an
    // older library of the same name would have been kept.
    runUpdateLibrary(folder);
    // The installed descriptor stays: the character's file path names it, and a plain name was
    // only ever used when no other character had it.
}

// Runs code that came with the package. A missing library or export ends this silently, a failed
// signature check or load is logged, and none of these undoes the installation.
void Wubker::runUpdateLibrary(const std::string& folder) {
    const std::optional<std::string> file = platform::DynamicLibrary::fileFor(folder, updateLibraryName);
    std::error_code error;
    if (!file || !fs::is_regular_file(*file, error)) {
        return;
    }
    GlobalControl* root = GlobalControl::current();
    // Checked before the DynamicLibrary is constructed, because loading a library already runs its
    // initializers. Without a root the check works with a default profile.
    const platform::SignatureCheck check = root != nullptr
                                               ? platform::checkSignature(*file, root->profile())
                                               : platform::checkSignature(*file, platform::Profile());
    if (check != platform::SignatureCheck::Verified) {
        logError(std::string(updateLibraryName) +
                 " of the package was not run: " + platform::describe(check));
        return;
    }
    // Has to stay alive until execute has returned, since the function lies in this library.
    const platform::DynamicLibrary library(folder, updateLibraryName);
    if (!library.isLoaded()) {
        logError(std::string(updateLibraryName) + " could not be loaded: " + library.error());
        return;
    }
    if (traceEnabled()) {
        traceLine(updateLibraryName);
    }
    using Execute = void (*)();
    if (auto execute = reinterpret_cast<Execute>(library.symbol(updateLibraryExport))) {
        execute();
    }
}

// Sorts the unpacked files into two places: the chosen descriptor goes to the installation folder,
// the rest into the type folder that the descriptor names.
void Wubker::placeWubFiles(AddWUBEv& event) {
    const std::string& folder = event.folder;
    const std::string install = installFolder();
    const IniFile descriptor(join(folder, event.descriptorName));
    const std::string dirName = descriptor.readString(db::WUBTYPES::TABLE, db::WUBTYPES::DIRNAME, "");
    // The name comes from the package, so it is tested before makeDir, the first change this
    // method makes on disk. A refusal is both logged and thrown.
    if (!staysInFolder(dirName)) {
        const std::string line = "Package descriptor " + event.descriptorName + ": [WUBTYPES] DIRNAME \"" +
                                 dirName + "\" leaves the installation folder; nothing was installed";
        logError(line);
        fail(line);
    }
    const std::string typeFolder = join(install, dirName);
    makeDir(typeFolder);

    std::error_code error;
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) {
        fail("error " + std::to_string(error.value()) + " when trying to search for a WUB file");
    }
    std::string installed;
    // The copy of the package lies in the same folder as its content, so files with the package
    // extension are passed over along with folders.
    for (const FolderEntry& entry : entries) {
        // Only the package's top level is installed.
        if (entry.isFolder || hasExtension(entry.name, characterPackageExtension)) {
            continue;
        }
        const std::string source = join(folder, entry.name);
        if (hasExtension(entry.name, descriptorExtension)) {
            // Other descriptors of the package are not installed.
            if (entry.name != event.descriptorName) {
                continue;
            }
            std::string target = join(install, entry.name);
            // An existing descriptor belongs to another character and is kept; the new one gets a
            // number in its name.
            if (fs::exists(onDisk(target), error)) {
                target = numberedName(install, entry.name);
            }
            copyFile(source, target);
            installed = target;
            continue;
        }
        const std::string target = join(typeFolder, entry.name);
        // Files already in the type folder are kept, because characters of the same type share
        // them.
        if (!fs::exists(onDisk(target), error)) {
            copyFile(source, target);
        }
    }
    // Holds the name the descriptor really got, number included; it is empty if the listing had no
    // file of that name.
    event.descriptorPath = installed;
}

std::string Wubker::numberedName(const std::string& folder, const std::string& name) {
    // Cut at the first dot, so "Mia.3.WUB" also counts as Mia and does not grow into a name with
    // two numbers.
    const std::string stem = name.substr(0, name.find('.'));
    const std::string suffix = std::string(".") + descriptorExtension;
    int highest = 1;
    std::error_code error;
    for (const FolderEntry& entry : listFolder(folder, error)) {
        // The pattern stem.*.WUB, compared ignoring case like the folder listing it stands for.
        const std::string& candidate = entry.name;
        // The length is tested first because both substr calls depend on it. It also drops Mia.WUB
        // itself: 7 characters, where 3 + 1 + 4 = 8 are needed, so one dot cannot serve as both
        // separator and suffix.
        if (candidate.size() < stem.size() + 1 + suffix.size() ||
            !platform::fs::equalsIgnoringCase(candidate.substr(0, stem.size() + 1), stem + ".") ||
            !platform::fs::equalsIgnoringCase(candidate.substr(candidate.size() - suffix.size()), suffix)) {
            continue;
        }
        const std::string withoutExtension = candidate.substr(0, candidate.size() - suffix.size());
        const std::size_t dot = withoutExtension.find('.', 1);
        if (dot != std::string::npos) {
            // Text that does not start with a digit counts as 0 and leaves the maximum alone.
            highest = std::max(highest, leadingNumber(withoutExtension.substr(dot + 1)));
        }
    }
    return join(folder, stem) + "." + std::to_string(highest + 1) + suffix;
}

// Unpacks straight into the installation folder and then deletes the package. If opening or
// unpacking throws, the package stays.
void Wubker::installSeriesPackage(const std::string& packagePath) {
    {
        UnzipArchive archive(onDisk(packagePath));
        if (!archive.isOpen()) {
            fail("Cannot open " + packagePath);
        }
        extractAll(archive.handle(), onDisk(installFolder()), false);
    }
    std::error_code error;
    // The archive is closed by now. A failed removal is ignored, as the series is already
    // installed.
    fs::remove(onDisk(packagePath), error);
}

// Zips the type folder together with the character's descriptor, then takes the character out of
// the catalogue. A character without a type has no folder to pack and is left alone.
void Wubker::packWubForExchange(ExchangeDeduEv& event) {
    Wub* wub = event.wub;
    if (wub == nullptr || wub->type() == nullptr) {
        return;
    }
    const std::string id = wub->getId();
    const std::string folder = wub->type()->getFolder();
    const std::string package = join(folder, exchangePackageName);
    std::error_code error;
    // A package left from an earlier exchange is removed before the listing, or it would be packed
    // into the new one.
    fs::remove(onDisk(package), error);

    // The files of the type folder itself; sub-folders are no part of a package.
    std::vector<std::string> files;
    for (const FolderEntry& entry : listFolder(folder, error)) {
        if (!entry.isFolder) {
            files.push_back(join(folder, entry.name));
        }
    }
    // Added separately because placeWubFiles puts the descriptor in the installation folder and
    // not in the type folder.
    files.push_back(wub->filePath());
    // Packed before the catalogue changes, so an exception here leaves the character where it was.
    zipFiles(files, package);
    event.packagePath = package;

    // With 0 the character leaves its series. Otherwise it is the last of its type and stays as a
    // placeholder, which keeps the type in the catalogue. From here on only the copied id and
    // paths are used, as the character may be gone.
    if (event.lastOfType == 0) {
        removeWubFromSeries(*wub);
    } else {
        wub->becomeMissing();
    }
    const auto size = fs::file_size(onDisk(package), error);
    // A size that cannot be read is reported as 0, and the exchange goes on.
    event.byteLength = error ? 0 : static_cast<std::int32_t>(size);
    // The id read before the character became a placeholder, which has none.
    forgetId(id);
}

void Wubker::removeWubFromSeries(Wub& wub) {
    if (wub.series() == nullptr) {
        return;
    }
    // Copied up front, because the character it was reached through may be destroyed by removeWub.
    const std::string name = wub.series()->getName();
    for (const auto& series : m_series) {
        if (series->getName() == name) {
            series->removeWub(wub);
            return;
        }
    }
}
