// The download loop against the real server and its type library: createWub builds a package per
// order and leads to the first, updateDownload to the next and finally to "download=no"; every
// package deciphers with the core's scrambler, unzips, and holds what the installer needs; and
// the program's own package road installs one into a copy of the demo installation.

#include "SiteServerFixture.h"

#include "tools/siteserver/SiteState.h"

#include "core/archive/UnzipArchive.h"
#include "core/archive/ZipArchive.h"
#include "core/catalogue/Wubker.h"
#include "core/events/CatalogueEvents.h"
#include "core/runtime/GlobalControl.h"
#include "core/settings/IniFile.h"
#include "core/tables/DbTable.h"
#include "core/tables/EncryptorDecryptor.h"
#include "core/tables/TableNames.h"

#include "support/PackageFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using siteserver::SiteState;
using testsupport::readFile;
using testsupport::SiteServerProcess;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

const std::string downloaderPrefix = "/Downloader.html?download=";

// A server whose state already holds alice (password "pw") with these orders: the factory, store
// and exchange pages that queue orders go through the same list.
struct OrderedSite {
    explicit OrderedSite(const std::vector<std::string>& orders) : server(seeded(work, orders)) {}

    static const fs::path& seeded(const TempDir& work, const std::vector<std::string>& orders) {
        SiteState state;
        state.accounts.signUp("alice", "pw");
        state.accounts.find("alice")->holdings.orders = orders;
        state.save(work.path() / "state.json");
        return work.path();
    }

    // The Location of a 302 answer to target; empty (with a failure) otherwise.
    std::string redirect(const std::string& target) {
        const auto answer = server.get(target);
        if (!answer || answer->status != 302) {
            ADD_FAILURE() << target << " did not redirect";
            return {};
        }
        return answer->get_header_value("Location");
    }

    TempDir work;
    SiteServerProcess server;
};

// What the program reads from a download page's address: the id between the first "=" and
// "&file=", the file name after "file=".
struct DownloadPage {
    std::string id;
    std::string file;
};

DownloadPage parseDownloader(const std::string& location) {
    EXPECT_EQ(location.rfind(downloaderPrefix, 0), 0u) << location;
    const std::size_t equals = location.find('=');
    const std::size_t file = location.find("&file=");
    if (equals == std::string::npos || file == std::string::npos) {
        return {};
    }
    return {location.substr(equals + 1, file - equals - 1), location.substr(file + 6)};
}

// Deciphers package bytes and unzips them into folder; the entry names, sorted.
std::set<std::string> unpack(const std::string& bytes, const fs::path& folder) {
    writeFile(folder / "entemp.wbp", bytes);
    EncryptorDecryptor((folder / "entemp.wbp").string(), (folder / "temp.wbp").string()).decrypt();
    const fs::path out = folder / "unpacked";
    fs::create_directories(out);
    {
        UnzipArchive archive((folder / "temp.wbp").string());
        EXPECT_TRUE(archive.isOpen());
        if (archive.isOpen()) {
            extractAll(archive.handle(), out.string(), false);
        }
    }
    const auto names = package_test::entryNames((folder / "temp.wbp").string());
    return {names.begin(), names.end()};
}

bool plainName(const std::string& name) {
    return std::regex_match(name, std::regex("[A-Za-z0-9_.-]+"));
}

// Checks one unpacked package of character id and type typeId; the descriptor's IniFile.
void expectPackage(const std::set<std::string>& entries, const fs::path& folder, const std::string& id,
                   const std::string& typeId) {
    const fs::path out = folder / "unpacked";
    std::vector<std::string> descriptors;
    for (const std::string& name : entries) {
        EXPECT_TRUE(plainName(name)) << name;
        if (fs::path(name).extension() == ".WUB") {
            descriptors.push_back(name);
        }
    }
    ASSERT_EQ(descriptors.size(), 1u);
    const IniFile descriptor((out / descriptors.front()).string());
    EXPECT_EQ(descriptor.readString("DEDU", "ID", ""), id);
    EXPECT_EQ(descriptor.readString("WUBTYPES", "TYPEID", ""), typeId);
    const std::string dirName = descriptor.readString("WUBTYPES", "DIRNAME", "");
    const std::string attributes = descriptor.readString("WUBTYPES", "ATTRFNAME", "");
    EXPECT_EQ(descriptors.front(), fs::path(attributes).stem().string() + ".WUB");
    for (const char* column : {"TYPENAME", "SERIESID", "COMPNAYID", "XPOS", "YPOS", "WPOS", "HPOS",
                               "SHIELDENERGY", "TIMEENERGY", "WEAPONENERGY"}) {
        EXPECT_NE(descriptor.readString("WUBTYPES", column, ""), "") << column;
    }
    const std::string seriesId = descriptor.readString("SERIES", "SERIESID", "");
    EXPECT_EQ(seriesId, descriptor.readString("WUBTYPES", "SERIESID", ""));
    EXPECT_NE(descriptor.readString("SERIES", "NAME", ""), "");
    EXPECT_NE(descriptor.readString("POPDATA", "TALKTEXT", ""), "");
    EXPECT_EQ(descriptor.readString("POPDATA", "SUBJECT", ""), typeId);

    // The type's files, under the names its attribute file gives.
    const IniFile attributeFile((out / attributes).string());
    for (const std::string& file : {attributes, attributeFile.readString("WubData", "XFileName", ""),
                                    attributeFile.readString("WubData", "TalkFile", ""),
                                    attributeFile.readString("WubData", "SoundFileName", ""),
                                    std::string("GamePic.gif"), "pic" + dirName + ".gif"}) {
        EXPECT_TRUE(entries.count(file)) << file;
    }

    // The series package: its tables with a header line, and the series' settings file.
    ASSERT_TRUE(entries.count(seriesId + ".WBS"));
    const std::vector<std::string> seriesEntries =
        package_test::entryNames((out / (seriesId + ".WBS")).string());
    const std::set<std::string> seriesNames(seriesEntries.begin(), seriesEntries.end());
    EXPECT_TRUE(seriesNames.count("NEW_SERIES"));
    EXPECT_TRUE(seriesNames.count("NEW_WUBTYPES"));
    const fs::path seriesOut = folder / "series";
    fs::create_directories(seriesOut);
    {
        UnzipArchive archive((out / (seriesId + ".WBS")).string());
        ASSERT_TRUE(archive.isOpen());
        extractAll(archive.handle(), seriesOut.string(), false);
    }
    EXPECT_EQ(readFile(seriesOut / "NEW_SERIES").rfind("SERIESID,NAME,ATTRFNAME\r\n\"" + seriesId + "\",", 0),
              0u);
    const std::string types = readFile(seriesOut / "NEW_WUBTYPES");
    EXPECT_EQ(
        types.rfind("TYPEID,TYPENAME,ATTRFNAME,DIRNAME,SERIESID,COMPNAYID,XPOS,YPOS,WPOS,HPOS,SHIELDENERGY,"
                    "TIMEENERGY,WEAPONENERGY\r\n\"" +
                        typeId + "\",",
                    0),
        0u);
    EXPECT_EQ(types.substr(types.size() - 2), "\r\n");
    const IniFile descriptorAgain((out / descriptors.front()).string());
    std::string seriesSettings = descriptorAgain.readString("SERIES", "ATTRFNAME", "");
    std::replace(seriesSettings.begin(), seriesSettings.end(), '\\', '/');
    EXPECT_TRUE(fs::is_regular_file(seriesOut / seriesSettings)) << seriesSettings;
}

TEST(DownloadLoop, HandsOutEachOrderedPackageOnceAndEndsWithNo) {
    // A type of the site's own library and one the installation has.
    OrderedSite site({"901", "101"});
    const DownloadPage first = parseDownloader(site.redirect("//createWub.asp?u_id=alice"));
    ASSERT_FALSE(first.id.empty());
    EXPECT_NE(first.id, "no");
    EXPECT_TRUE(plainName(first.file)) << first.file;

    // A second createWub builds nothing more and still leads to the first package.
    EXPECT_EQ(site.redirect("/createWub.asp?u_id=alice"),
              downloaderPrefix + first.id + "&file=" + first.file);
    // An id the list lacks counts as delivered: the loop stays on the first package.
    EXPECT_EQ(site.redirect("//updateDownload.asp?u_id=alice&n_id=S99999999"),
              downloaderPrefix + first.id + "&file=" + first.file);

    const auto page = site.server.get(downloaderPrefix + first.id + "&file=" + first.file);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Downloading"), std::string::npos);

    // As the program goes: fetch the package named, then acknowledge it.
    struct Step {
        DownloadPage page;
        const char* typeId;
    };
    auto expectServedPackage = [&site](const Step& step) {
        SCOPED_TRACE(step.page.file);
        const auto package = site.server.get("//Factory//alice//" + step.page.file);
        ASSERT_TRUE(package);
        ASSERT_EQ(package->status, 200);
        EXPECT_EQ(package->get_header_value("Content-Type"), "application/octet-stream");
        const TempDir unpacked;
        expectPackage(unpack(package->body, unpacked.path()), unpacked.path(), step.page.id, step.typeId);
    };
    expectServedPackage({first, "901"});
    const DownloadPage second =
        parseDownloader(site.redirect("//updateDownload.asp?u_id=alice&n_id=" + first.id));
    ASSERT_FALSE(second.id.empty());
    EXPECT_NE(second.id, first.id);
    expectServedPackage({second, "101"});
    EXPECT_EQ(site.redirect("//updateDownload.asp?u_id=alice&n_id=" + second.id),
              downloaderPrefix + "no&file=");
    // Delivered packages are gone from the server; the collection knows both characters.
    const auto gone = site.server.get("//Factory//alice//" + first.file);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(site.redirect("/createWub.asp?u_id=alice"), downloaderPrefix + "no&file=");
    ASSERT_EQ(site.server.stop(), 0);
    const SiteState state = SiteState::load(site.work.path() / "state.json");
    const auto& collection = state.accounts.find("alice")->holdings.collection;
    ASSERT_EQ(collection.size(), 2u);
    EXPECT_EQ(collection.at(first.id).typeId, "901");
    EXPECT_EQ(collection.at(second.id).typeId, "101");
    EXPECT_TRUE(state.accounts.find("alice")->holdings.pending.empty());
}

TEST(DownloadLoop, AnswersNoForNothingToSend) {
    // A random order is any library type; an order for a type the library lacks is dropped.
    OrderedSite site({"NOSUCHTYPE", "random"});
    const DownloadPage only = parseDownloader(site.redirect("/createWub.asp?u_id=alice"));
    ASSERT_NE(only.id, "no");
    EXPECT_EQ(site.redirect("/updateDownload.asp?u_id=alice&n_id=" + only.id), downloaderPrefix + "no&file=");
    for (const char* target :
         {"/createWub.asp?u_id=bob", "/createWub.asp", "/updateDownload.asp?u_id=bob&n_id=S1",
          "/h_updateDownload.asp?u_id=alice&n_id="}) {
        EXPECT_EQ(site.redirect(target), downloaderPrefix + "no&file=") << target;
    }
}

TEST(DownloadLoop, HebrewPagesCodeTheTalkTextAndTheFolderName) {
    OrderedSite site({"901"});
    const DownloadPage page = parseDownloader(site.redirect("//h_createWub.asp?u_id=alice"));
    ASSERT_NE(page.id, "no");
    // The Hebrew program asks for "1" + the coded id with "%" as a space; "alice" codes to itself.
    const auto package = site.server.get("//Factory//1alice//" + page.file);
    ASSERT_TRUE(package);
    ASSERT_EQ(package->status, 200);
    const TempDir unpacked;
    const auto entries = unpack(package->body, unpacked.path());
    expectPackage(entries, unpacked.path(), page.id, "901");
    const IniFile descriptor((unpacked.path() / "unpacked" / "Mossy.WUB").string());
    EXPECT_EQ(descriptor.readString("POPDATA", "TALKTEXT", ""),
              "Hello%21+I+am+Mossy%2E+I+keep+the+stones+soft+and+green%2E");
    EXPECT_EQ(site.redirect("//h_updateDownload.asp?u_id=alice&n_id=" + page.id),
              downloaderPrefix + "no&file=");
}

TEST(DownloadLoop, APackageGoesThePackageRoadIntoTheCatalogue) {
    OrderedSite site({"902", "102"});
    const DownloadPage first = parseDownloader(site.redirect("/createWub.asp?u_id=alice"));
    const TempDir install;
    const TempDir profile;
    fs::copy(DEDU_DEMO_DIR, install.path(), fs::copy_options::recursive);
    ::setenv("DEDU_CONFIG_HOME", profile.path().c_str(), 1);
    {
        GlobalControl root(nullptr);
        root.setPaths(install.path().string(), install.path().string());
        LoadDbEv load;
        root.execEvent(load);
        Wubker* wubker = dynamic_cast<Wubker*>(root.wubker());
        ASSERT_NE(wubker, nullptr);
        const int seriesBefore = wubker->getSeriesCount();
        DownloadPage page = first;
        for (const char* typeId : {"902", "102"}) {
            SCOPED_TRACE(typeId);
            ASSERT_NE(page.id, "no");
            const auto package = site.server.get("//Factory//alice//" + page.file);
            ASSERT_TRUE(package);
            ASSERT_EQ(package->status, 200);
            // As the download dialog stores it; the GUI event target deciphers it into temp.wbp.
            writeFile(install.path() / "entemp.wbp", package->body);
            EncryptorDecryptor(install.file("entemp.wbp"), install.file("temp.wbp")).decrypt();
            package_test::openPackage(root, install.file("temp.wbp"));
            const AllocWUBEv added = package_test::allocLastCharacter(root);
            EXPECT_EQ(added.dedu->getField(db::DEDU::ID), page.id);
            EXPECT_EQ(added.dedu->getField(db::DEDU::TYPEID), typeId);
            EXPECT_NE(wubker->findWubById(page.id), nullptr);
            EXPECT_TRUE(wubker->isAllocated(page.id));
            page = parseDownloader(site.redirect("/updateDownload.asp?u_id=alice&n_id=" + page.id));
        }
        EXPECT_EQ(page.id, "no");
        // Thistle's series is new to the installation; Clover's is not.
        EXPECT_EQ(wubker->getSeriesCount(), seriesBefore + 1);
        EXPECT_TRUE(fs::is_regular_file(install.path() / "Thistle" / "Thistle.x"));
        EXPECT_TRUE(fs::is_regular_file(install.path() / "Series" / "Garden.ini"));
    }
    ::unsetenv("DEDU_CONFIG_HOME");
}

} // namespace
