// Restoring the plain tables from their scrambled copies (GlobalControl::decryptFiles): which
// tables each pair of flags restores and in which order, what a missing copy says, and that the
// tables after a missing copy are restored all the same.

#include "core/runtime/GlobalControl.h"
#include "core/settings/Log.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableFileLock.h"
#include "platform/MessageBox.h"

#include "support/ScopedProfileFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

using testsupport::ScopedProfileFolder;

using Tables = std::vector<std::string>;
using TableSet = std::set<std::string>;

const Tables levelTables = {"MOTIONTYPES",       "WUBSTODOWNLOAD",  "SERVERWUBTYPES", "LEVELENEMIES",
                            "LEVELWUBPOSITIONS", "LEVELPARAMETERS", "LEVELS"};
// Tables that no pair of flags restores: their copies lie beside the others and stay unused.
const Tables neverRestored = {"SERIES", "GENERALPARAMS", "LEVELENTITIES"};

Tables joined(std::initializer_list<Tables> parts) {
    Tables all;
    for (const Tables& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const Tables everyTable = joined({{"DEDU"}, levelTables, {"WUBTYPES"}, neverRestored});

// Each pair of flags and the tables it restores, in order.
const struct FlagCase {
    bool levelTables;
    bool typesTable;
    Tables order;
} flagCases[] = {
    {false, false, {"DEDU"}},
    {false, true, {"DEDU", "WUBTYPES"}}, // the start of a CD installation
    {true, false, joined({{"DEDU"}, levelTables})},
    {true, true, joined({{"DEDU"}, levelTables, {"WUBTYPES"}})},
};

std::string flagsText(const FlagCase& c) {
    return std::string("decryptFiles(") + (c.levelTables ? "true" : "false") + ", " +
           (c.typesTable ? "true" : "false") + ")";
}

// The copy lies beside the table under its name written backwards; the characters table keeps
// the copy name its stored files have always had.
std::string copyName(const std::string& table) {
    return table == "DEDU" ? "SBUW" : std::string(table.rbegin(), table.rend());
}

std::string freshRows(const std::string& table) {
    return "\"" + table + "\",\"from the copy\"\r\n";
}

std::string staleRows(const std::string& table) {
    return "\"" + table + "\",\"stale\"\r\n";
}

std::string scrambled(const std::string& plain) {
    std::string bytes;
    for (const char c : plain) {
        bytes += static_cast<char>(EncryptorDecryptor::scrambleByte(static_cast<unsigned char>(c)));
    }
    return bytes;
}

// A root whose data folder holds every table twice: a stale plain file and a scrambled copy of
// other rows. Message boxes are answered, and each is noted with the tables restored by then.
class DecryptFilesTest : public testing::Test {
protected:
    struct Box {
        platform::MessageBoxRequest request;
        TableSet restoredBefore;
    };

    DecryptFilesTest() {
        m_previousHandler =
            platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
                boxes.push_back({request, restoredNow()});
                return platform::MessageBoxResult::Ok;
            });
    }
    ~DecryptFilesTest() override { platform::setMessageBoxHandler(m_previousHandler); }

    // A fresh data folder with every table laid out; the tables named in noCopy have no copy.
    void layOut(const TableSet& noCopy = {}) {
        m_data = std::make_unique<TempDir>();
        root.setPaths(m_data->path().string(), m_data->path().string());
        for (const std::string& table : everyTable) {
            writeFile(m_data->path() / table, staleRows(table));
            if (noCopy.count(table) == 0) {
                writeFile(m_data->path() / copyName(table), scrambled(freshRows(table)));
            }
        }
        boxes.clear();
    }

    bool restored(const std::string& table) const {
        return readFile(m_data->path() / table) == freshRows(table);
    }

    TableSet restoredNow() const {
        TableSet now;
        for (const std::string& table : everyTable) {
            if (restored(table)) {
                now.insert(table);
            }
        }
        return now;
    }

    const std::filesystem::path& data() const { return m_data->path(); }

    ScopedProfileFolder profile;
    GlobalControl root {nullptr};
    std::vector<Box> boxes;

private:
    std::unique_ptr<TempDir> m_data;
    platform::MessageBoxHandler m_previousHandler;
};

} // namespace

TEST_F(DecryptFilesTest, EachPairOfFlagsRestoresItsTablesAndNoOther) {
    for (const FlagCase& c : flagCases) {
        layOut();
        root.decryptFiles(c.levelTables, c.typesTable);
        EXPECT_EQ(restoredNow(), TableSet(c.order.begin(), c.order.end())) << flagsText(c);
        for (const std::string& table : everyTable) {
            if (!restored(table)) {
                EXPECT_EQ(readFile(data() / table), staleRows(table)) << table << " in " << flagsText(c);
            }
            // Restoring reads the copy and leaves it as it was.
            EXPECT_EQ(readFile(data() / copyName(table)), scrambled(freshRows(table))) << table;
        }
        EXPECT_TRUE(boxes.empty()) << flagsText(c);
    }
}

// Each restored table in turn lacks its copy: the one message box then finds restored exactly
// the tables before it, and by the end every table after it is restored too.
TEST_F(DecryptFilesTest, TablesAreRestoredInOrderAndAMissingCopyStopsOnlyItsOwnTable) {
    for (const FlagCase& c : flagCases) {
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            const std::string& missing = c.order[i];
            layOut({missing});
            root.decryptFiles(c.levelTables, c.typesTable);
            const std::string what = missing + " missing in " + flagsText(c);
            ASSERT_EQ(boxes.size(), 1u) << what;
            EXPECT_EQ(boxes[0].restoredBefore,
                      TableSet(c.order.begin(), c.order.begin() + static_cast<std::ptrdiff_t>(i)))
                << what;
            TableSet others(c.order.begin(), c.order.end());
            others.erase(missing);
            EXPECT_EQ(restoredNow(), others) << what;
            EXPECT_EQ(readFile(data() / missing), staleRows(missing)) << what;
        }
    }
}

TEST_F(DecryptFilesTest, MissingCopySaysSoInAnOkBoxAndLeavesThePlainFileAsItWas) {
    layOut({"DEDU", "WUBTYPES"});
    std::filesystem::remove(data() / "WUBTYPES"); // a missing copy creates no plain file either
    root.decryptFiles(false, true);

    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& box : boxes) {
        EXPECT_EQ(box.request.text, "Error");
        EXPECT_EQ(box.request.caption, "file to be read in the EncryptorDecryptor does not exists");
        EXPECT_EQ(box.request.buttons, platform::MessageBoxButtons::Ok);
    }
    EXPECT_EQ(readFile(data() / "DEDU"), staleRows("DEDU"));
    EXPECT_FALSE(std::filesystem::exists(data() / "WUBTYPES"));
    EXPECT_TRUE(restoredNow().empty());
}

TEST_F(DecryptFilesTest, EveryCopyMissingGivesOneBoxPerTable) {
    layOut(TableSet(everyTable.begin(), everyTable.end()));
    root.decryptFiles(true, true);
    EXPECT_EQ(boxes.size(), 9u); // DEDU, the seven level tables and WUBTYPES
    EXPECT_TRUE(restoredNow().empty());
    for (const std::string& table : everyTable) {
        EXPECT_EQ(readFile(data() / table), staleRows(table)) << table;
    }
}

TEST_F(DecryptFilesTest, WritesItsTraceLineWhileTracing) {
    // The logs go to the working folder.
    class WorkingFolder {
    public:
        explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        WorkingFolder(const WorkingFolder&) = delete;
        WorkingFolder& operator=(const WorkingFolder&) = delete;
        ~WorkingFolder() { std::filesystem::current_path(m_previous); }

    private:
        std::filesystem::path m_previous {std::filesystem::current_path()};
    };
    const TempDir logs;
    const WorkingFolder inLogs(logs.path());
    layOut();
    openLogs(false);
    root.decryptFiles(false, false);
    closeLogs();
    EXPECT_EQ(readFile(logs.path() / "myTraceFile.txt").find("GlobalControl::decryptFiles"),
              std::string::npos);

    openLogs(true);
    root.decryptFiles(false, false);
    closeLogs();
    EXPECT_NE(readFile(logs.path() / "myTraceFile.txt").find(" -- GlobalControl::decryptFiles"),
              std::string::npos);
}

// A download worker working on a table and the restore of that table never overlap: while
// another thread holds the table's lock, the restore waits for it.
TEST_F(DecryptFilesTest, RestoreWaitsWhileAnotherThreadHoldsTheTablesLock) {
    layOut();
    const std::string plain = (data() / "WUBSTODOWNLOAD").string();
    std::promise<void> held;
    std::promise<void> release;
    std::thread worker([&] {
        const TableFileLock lock(plain, TableFileLock::Mode::Read);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto restore = std::async(std::launch::async, [this] { root.decryptTable("WUBSTODOWNLOAD"); });
    EXPECT_EQ(restore.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_FALSE(restored("WUBSTODOWNLOAD"));
    release.set_value();
    restore.get();
    worker.join();
    EXPECT_TRUE(restored("WUBSTODOWNLOAD"));
}
