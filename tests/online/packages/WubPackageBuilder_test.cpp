/*
 * Runs whole package builds against small server tables and checks what they leave on disk, in the
 * tables and in the result. A build takes or draws a type, records a new character id, writes the
 * type, its series and its pop-up rows into a .WUB descriptor, zips that to temp.wbp and scrambles
 * the zip into entemp.wbp. The failure tests stop this chain at different steps and expect one
 * report with the same text as the result. The last test sends a built package through
 * installation to show that the catalogue accepts it.
 */
#include "online/packages/WubPackageBuilder.h"

#include "online/packages/BuilderFixture.h"

#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/catalogue/Wubker.h"
#include "core/tables/EncryptorDecryptor.h"
#include "platform/PrivateProfile.h"
#include "support/MessageBoxAnswers.h"
#include "support/PackageFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace builder_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The value of a descriptor key, or "<none>".
std::string keyOf(const std::string& path, const std::string& section, const std::string& key) {
    // The marker is not a value used in any of these tables, so a test can tell a key that was
    // never written from data.
    return platform::PrivateProfile(path).read(section, key).value_or("<none>");
}

class PackageBuildTest : public BuilderTest {};

TEST_F(PackageBuildTest, AGivenTypeBecomesADescriptorZippedAndScrambled) {
    // KIWI has rarity 11, which a draw at level 1 and time slot 0 would turn down. Naming the type
    // skips that test, so the build must still succeed.
    writeTable("SERVERWUBTYPES", serverTypesHeader,
               {serverType("A1", "11"), serverType("KIWI", "11", "Types\\Kiwi.ini"), serverType("B2")});
    // The A1 row stands between the two KIWI rows on purpose: the key suffix has to count matching
    // rows, not table positions, so the third row gets suffix 1 and not 2.
    writeTable("SERVERPOPDATA", serverPopHeader,
               {{"KIWI", "", "pop", "", "", "Hello I am Kiwi", ""},
                {"A1", "", "pop", "", "", "Not mine", ""},
                {"KIWI", "site", "daily", "10:00", "", "Second line", "hebrew"}});

    const PackageBuildResult result = build("KIWI");

    ASSERT_TRUE(result.built) << result.errorText;
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(result.typeId, "KIWI");
    // A finished build has reported 50, not 100, so a caller must not wait for 100 from the
    // builder.
    EXPECT_THAT(progressSeen, ElementsAre(15, 25, 37, 50));
    // A given type is taken as it is: no draw, no first-run removal.
    EXPECT_EQ(drawCount, 35u) << "only the id's one shuffle draws";
    // The default of -1 comes back only when the key is absent, which shows that the first-run
    // step neither ran nor marked itself as done.
    EXPECT_EQ(profile().readInt("InstallUS", "j704", -1), -1);
    EXPECT_EQ(records("SERVERWUBTYPES").size(), 3u);

    // The descriptor takes its name from ATTRFNAME, not from TYPEID: folder and extension are
    // dropped, so "Types\Kiwi.ini" gives "Kiwi.WUB".
    const std::string descriptor = packageFile("Kiwi.WUB");
    EXPECT_EQ(keyOf(descriptor, "DEDU", "ID"), result.characterId);
    EXPECT_EQ(keyOf(descriptor, "WUBTYPES", "ATTRFNAME"), "Types\\Kiwi.ini");
    EXPECT_EQ(keyOf(descriptor, "WUBTYPES", "COMPNAYID"), "11");
    EXPECT_EQ(keyOf(descriptor, "WUBTYPES", "SHIELDENERGY"), "6");
    EXPECT_EQ(keyOf(descriptor, "WUBTYPES", "WEAPONENERGY"), "190");
    EXPECT_EQ(keyOf(descriptor, "SERIES", "NAME"), "Orchard");
    EXPECT_EQ(keyOf(descriptor, "SERIES", "STARTNUMBER"), "20");
    // Pop-up rows in file order: the first under the column names, the next with suffix 1.
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "SUBJECT"), "KIWI");
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "TALKTEXT"), "Hello I am Kiwi");
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "SUBJECT1"), "KIWI");
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "TALKTEXT1"), "Second line");
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "PWHERE1"), "hebrew");
    EXPECT_EQ(keyOf(descriptor, "POPDATA", "SUBJECT2"), "<none>");

    const std::vector<Row> wubs = records("SERVERWUBS");
    ASSERT_EQ(wubs.size(), 1u);
    EXPECT_EQ(wubs[0], (Row {result.characterId, "", "-", "-", "-"}));

    // The package is the scrambled archive of the one descriptor.
    EXPECT_EQ(result.packagePath, packageFolder() + "entemp.wbp");
    const std::string unscrambled = out.file("check.zip");
    EncryptorDecryptor(result.packagePath, unscrambled).decrypt();
    EXPECT_THAT(package_test::entryNames(unscrambled), ElementsAre("Kiwi.WUB"));
    // The plain zip stays in the folder as temp.wbp beside the scrambled file, so unscrambling
    // must give back exactly those bytes.
    EXPECT_EQ(testsupport::readFile(unscrambled), testsupport::readFile(packageFile("temp.wbp")));
}

// The whole descriptor, byte for byte: sections in order, keys in schema order, the second pop-up
// row under suffixed names, a value that is empty or holds spaces kept as it is.
TEST_F(PackageBuildTest, TheDescriptorHoldsEveryKeyInOrder) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("KIWI", "", "Types\\Kiwi.ini")});
    writeTable(
        "SERVERPOPDATA", serverPopHeader,
        {{"KIWI", "", "pop", "", "", "Hello I am Kiwi", ""}, {"KIWI", "site", "daily", "", "", "Bye", "x"}});

    const PackageBuildResult result = build("KIWI");

    ASSERT_TRUE(result.built) << result.errorText;
    // The id is new in each build, so the expected text takes it from the result; the rest is
    // fixed. Blank columns such as COMPNAYID and BGIMAGEFNAME still get their "KEY=" line.
    EXPECT_EQ(testsupport::readFile(packageFile("Kiwi.WUB")),
              "[DEDU]\nID=" + result.characterId +
                  "\n"
                  "[WUBTYPES]\nATTRFNAME=Types\\Kiwi.ini\nDIRNAME=KKIWI\nTYPENAME=NameKIWI\nTYPEID=KIWI\n"
                  "SERIESID=7\nCOMPNAYID=\nXPOS=100\nYPOS=200\nWPOS=300\nHPOS=400\nSHIELDENERGY=6\n"
                  "TIMEENERGY=70\nWEAPONENERGY=190\n"
                  "[SERIES]\nSERIESID=7\nNAME=Orchard\nATTRFNAME=Series\\Orchard.ini\nBGIMAGEFNAME=\n"
                  "STARTNUMBER=20\n"
                  "[POPDATA]\nSUBJECT=KIWI\nPOINTEDSITE=\nFREQUENCY=pop\nPTIME=\nPDATE=\n"
                  "TALKTEXT=Hello I am Kiwi\nPWHERE=\n"
                  "SUBJECT1=KIWI\nPOINTEDSITE1=site\nFREQUENCY1=daily\nPTIME1=\nPDATE1=\nTALKTEXT1=Bye\n"
                  "PWHERE1=x\n");
}

TEST_F(PackageBuildTest, ATypeWithoutPopUpRowsHasNoPopDataSection) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1")});
    // The table is not empty but its only row belongs to B2, so the section has to be left out
    // because nothing matches A1.
    writeTable("SERVERPOPDATA", serverPopHeader, {{"B2", "", "pop", "", "", "Someone else", ""}});

    ASSERT_TRUE(build("A1").built);

    const std::string text = testsupport::readFile(packageFile("A1.WUB"));
    EXPECT_THAT(text, HasSubstr("[SERIES]"));
    EXPECT_THAT(text, testing::Not(HasSubstr("[POPDATA]")));
}

TEST_F(PackageBuildTest, EachBuildWritesThePackageAnewAndKeepsEarlierDescriptors) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1"), serverType("B2")});
    // The draw counter runs on across both builds. The first id is shuffled with 0 to 7 and then 7
    // repeated, the second with 7 alone, so their candidates differ from the start.
    draws = {0, 1, 2, 3, 4, 5, 6, 7};

    const PackageBuildResult first = build("A1");
    const PackageBuildResult second = build("B2");

    ASSERT_TRUE(first.built && second.built);
    EXPECT_NE(first.characterId, second.characterId);
    EXPECT_TRUE(std::filesystem::exists(packageFile("A1.WUB")));
    const std::string unscrambled = out.file("check.zip");
    EncryptorDecryptor(second.packagePath, unscrambled).decrypt();
    // A1.WUB still lies in the same folder, so the archive must be made from the descriptor just
    // written and not from everything found there.
    EXPECT_THAT(package_test::entryNames(unscrambled), ElementsAre("B2.WUB"));
}

// The first build writes two pop-up rows and the second only one. If the old descriptor were
// updated key by key, TALKTEXT1 would keep "Second" and the character would carry a line its table
// no longer has.
TEST_F(PackageBuildTest, ARebuiltTypeKeepsNoKeysOfTheEarlierDescriptor) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1")});
    writeTable("SERVERPOPDATA", serverPopHeader,
               {{"A1", "", "pop", "", "", "First", ""}, {"A1", "", "pop", "", "", "Second", ""}});
    ASSERT_TRUE(build("A1").built);
    writeTable("SERVERPOPDATA", serverPopHeader, {{"A1", "", "pop", "", "", "Only", ""}});

    ASSERT_TRUE(build("A1").built);

    EXPECT_EQ(keyOf(packageFile("A1.WUB"), "POPDATA", "TALKTEXT"), "Only");
    EXPECT_EQ(keyOf(packageFile("A1.WUB"), "POPDATA", "TALKTEXT1"), "<none>");
}

TEST_F(PackageBuildTest, AnEmptyTypeIdIsDrawnAndHandedBack) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1"), serverType("B2"), serverType("C3")});
    ASSERT_TRUE(profile().writeInt("InstallUS", "j704", 1));
    // The largest draw used in these tests lands on the last of the three rows, C3. Draws are
    // spread over the row range: a remainder, 32767 % 3 = 1, would have given B2.
    draws = {32767};

    std::string typeId;
    std::string errorText;
    // The type id goes in empty and comes back filled with the drawn type, so the caller's string
    // must be one that may be overwritten.
    EXPECT_TRUE(WubPackageBuilder(settings()).buildWubPackage(typeId, packageFolder(), errorText));

    EXPECT_EQ(typeId, "C3");
    EXPECT_EQ(errorText, "");
    EXPECT_TRUE(std::filesystem::exists(packageFile("C3.WUB")));
}

// One failing build: the offered types, the type id asked for, where empty means draw one, and the
// exact text expected. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct FailureCase {
    const char* name;
    std::vector<Row> types;
    std::string typeId;
    // The error text; "<package>" stands for the package folder.
    std::string text;
};

class BuildFailureTest : public BuilderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(BuildFailureTest, FailsWithItsTextReportedOnce) {
    const FailureCase& c = GetParam();
    writeTable("SERVERWUBTYPES", serverTypesHeader, c.types);
    // Marks the first-run removal as done, so that the case with an empty type id goes straight to
    // the draw.
    ASSERT_TRUE(profile().writeInt("InstallUS", "j704", 1));
    // A folder where the descriptor or the archive should go: no write can replace it.
    std::filesystem::create_directories(out.path() / "UserID" / "Locked.WUB");
    std::filesystem::create_directories(out.path() / "UserID" / "Zipless" / "temp.wbp");
    // Only the archive case uses the Zipless folder. Its descriptor ZIP.WUB can be written there,
    // and the build gets as far as the zip before the folder named temp.wbp stops it.
    const std::string folder =
        c.typeId == "ZIP" ? out.path().string() + "\\UserID\\Zipless\\" : packageFolder();

    const PackageBuildResult result = WubPackageBuilder(settings()).build(c.typeId, folder);

    std::string expected = c.text;
    // The parameters are built before the fixture's temporary folder exists, so its path can only
    // be put in here. The 9 is the length of "<package>".
    if (const auto at = expected.find("<package>"); at != std::string::npos) {
        expected.replace(at, 9, packageFolder());
    }
    EXPECT_FALSE(result.built);
    EXPECT_EQ(result.errorText, expected);
    // Exactly one entry is allowed: a failure deep in the build must not be reported again by the
    // steps that called it.
    EXPECT_THAT(failures, ElementsAre(expected));
    EXPECT_EQ(result.packagePath, "");
    EXPECT_FALSE(std::filesystem::exists(packageFile("entemp.wbp")));
}

// Cases follow the order of the build. 49 characters is the first length over the limit of 48.
// Series 9 is missing because the fixture offers only series 7. A backslash is accepted in
// ATTRFNAME, as in "Types\Kiwi.ini", while ".." and a forward slash are refused. "Locked.ini" maps
// to Locked.WUB, which the test has made a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFailureTest,
    testing::Values(FailureCase {"NoTypes", {}, "", "No WUB present in wubtypes"},
                    FailureCase {"TypeNotOffered",
                                 {serverType("A1")},
                                 "NOPE",
                                 "No WUB present in wubtypes with TYPEID:NOPE"},
                    FailureCase {"TypeIdTooLong",
                                 {serverType("A1")},
                                 std::string(49, 'X'),
                                 "Type id longer than 48 characters: " + std::string(49, 'X')},
                    FailureCase {"SeriesMissing",
                                 {serverType("A1", "", "", "9")},
                                 "A1",
                                 "No WUB present in series with where:SERIESID9"},
                    FailureCase {"ParentInAttributeFile",
                                 {serverType("A1", "", "..\\..\\Evil.ini")},
                                 "A1",
                                 "Refused ATTRFNAME \"..\\..\\Evil.ini\" of the character type"},
                    FailureCase {"SlashInAttributeFile",
                                 {serverType("A1", "", "Types/Kiwi.ini")},
                                 "A1",
                                 "Refused ATTRFNAME \"Types/Kiwi.ini\" of the character type"},
                    FailureCase {"ParentInFolder",
                                 {Row {"A1.TYP", "..\\Up", "N", "A1", "7", "", "", "", "", "", "", "", ""}},
                                 "A1",
                                 "Refused DIRNAME \"..\\Up\" of the character type"},
                    FailureCase {"DescriptorCannotBeWritten",
                                 {serverType("A1", "", "Locked.ini")},
                                 "A1",
                                 "<package>Locked.WUB: Error in file"},
                    FailureCase {"ArchiveCannotBeWritten", {serverType("ZIP")}, "ZIP", "General Error"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Nothing is rolled back. The id is recorded and the type section written before the series is
// looked up, so a failed build uses up an id and leaves a partial descriptor behind. The presence
// of a .WUB file therefore does not prove that its build succeeded.
TEST_F(PackageBuildTest, AMissingSeriesFailsAfterTheTypeWasWrittenAndTheIdRecorded) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1", "", "", "9")});

    const PackageBuildResult result = build("A1");

    EXPECT_FALSE(result.built);
    EXPECT_EQ(keyOf(packageFile("A1.WUB"), "WUBTYPES", "TYPEID"), "A1");
    EXPECT_EQ(keyOf(packageFile("A1.WUB"), "SERIES", "NAME"), "<none>");
    EXPECT_EQ(records("SERVERWUBS").size(), 1u);
}

TEST_F(PackageBuildTest, AFolderThatCannotBeMadeIsNamedInTheFailure) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1")});
    // A plain file sits where a parent folder is needed, so the folder path cannot be created.
    testsupport::writeFile(out.path() / "plain", "a file, not a folder");

    const PackageBuildResult result =
        WubPackageBuilder(settings()).build("A1", out.path().string() + "\\plain\\UserID\\");

    EXPECT_FALSE(result.built);
    // Only the start of the text is compared; what follows the path is left open.
    EXPECT_THAT(result.errorText,
                testing::StartsWith("Creating Directory Failed:" + out.path().string() + "\\plain\\UserID "));
}

TEST_F(PackageBuildTest, WithoutAReporterTheFailureIsAWubFactoryMessageBox) {
    // Must exist before the build: it answers the box in place of a user and keeps what was asked.
    testsupport::MessageBoxAnswers answers(platform::MessageBoxResult::Ok);
    PackageBuildSettings plain = settings();
    plain.reportFailure = nullptr;

    // The fixture's type table starts empty, so a draw with no type id fails at once with a known
    // text.
    const PackageBuildResult result = WubPackageBuilder(plain).build("", packageFolder());

    EXPECT_FALSE(result.built);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "No WUB present in wubtypes");
    EXPECT_EQ(answers.asked()[0].caption, "WUBFactory");
    EXPECT_EQ(answers.asked()[0].buttons, platform::MessageBoxButtons::Ok);
    EXPECT_EQ(answers.asked()[0].icon, platform::MessageBoxIcon::None);
}

TEST_F(PackageBuildTest, ALongFailureTextIsCutTo255Characters) {
    const std::string series(300, 'S');
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("A1", "", "", series)});

    const PackageBuildResult result = build("A1");

    // The fixed part is 44 characters and the series id 300, together 344, so the cut leaves 211
    // of the S characters. The reporter must get the same shortened text as the result.
    EXPECT_EQ(result.errorText, ("No WUB present in series with where:SERIESID" + series).substr(0, 255));
    EXPECT_THAT(failures, ElementsAre(result.errorText));
}

// The installation road takes a local package like one from the server: the character arrives in
// the catalogue, and its new type keeps the energies of the offered type.
TEST_F(PackageBuildTest, ABuiltPackageInstallsWithItsTypesEnergies) {
    writeTable("SERVERWUBTYPES", serverTypesHeader, {serverType("KIWI", "3", "Types\\Kiwi.ini")});
    writeTable("SERVERPOPDATA", serverPopHeader, {{"KIWI", "", "pop", "", "", "Hello I am Kiwi", ""}});
    const PackageBuildResult result = build("KIWI");
    ASSERT_TRUE(result.built) << result.errorText;

    // As the user-interface target does with a received package: unscramble, open, announce.
    const std::string received = data.file("temp.wbp");
    EncryptorDecryptor(result.packagePath, received).decrypt();
    package_test::openPackage(data.root, received);
    // Follows the opening, which brings the character into the catalogue; the lookup by id below
    // relies on both steps.
    package_test::allocLastCharacter(data.root);

    const Wub* wub = data.root.wubker()->findWubById(result.characterId);
    ASSERT_NE(wub, nullptr);
    EXPECT_EQ(wub->getTypeId(), "KIWI");
    // The character hands out its type through a more general pointer, so the cast also checks
    // that a real catalogue type was attached.
    const auto* type = dynamic_cast<const WubType*>(wub->type());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getField("SHIELDENERGY"), "6");
    EXPECT_EQ(type->getField("TIMEENERGY"), "70");
    EXPECT_EQ(type->getField("WEAPONENERGY"), "190");
    const std::vector<Row> types = data.records("WUBTYPES");
    ASSERT_EQ(types.size(), 1u);
    // The catalogue orders its columns differently from SERVERWUBTYPES, with TYPEID first and not
    // fourth, so values must travel by column name. The rarity 3 arrives with them.
    EXPECT_EQ(types[0], (Row {"KIWI", "NameKIWI", "Types\\Kiwi.ini", "KKIWI", "7", "3", "100", "200", "300",
                              "400", "6", "70", "190"}));
    EXPECT_EQ(data.records("DEDU").at(0).at(0), result.characterId);
}

} // namespace
} // namespace builder_test
