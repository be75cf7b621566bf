/*
 * Checks a single character: its paths, model, spin, sound, game picture and saved view. The
 * fixture puts the character into a real series and type, because folder, attributes and sound
 * come from the type, while fake graphics log what is asked of the models. Most tests write the
 * attribute lines, call load3D to make the model and sound player, and then compare the log or the
 * player's state. Becoming missing is followed from the character back to its type.
 */
#include "core/catalogue/Series.h"
#include "core/catalogue/Wub.h"
#include "core/catalogue/WubType.h"
#include "core/runtime/StandInTarget.h"
#include "platform/audio/MediaPlayer.h"

#include "core/catalogue/CatalogueFixture.h"
#include "core/catalogue/FakeWubGraphics.h"
#include "platform/audio/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace catalogue_test;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The angle code takes pi in single precision.
constexpr double tenthDegree = 0.1 * 3.14159265358979323846 / 180.0;

class WubTest : public testing::Test {
protected:
    // A character of type T1 in series S1; the type's attribute file holds the lines.
    Wub& character(const std::string& lines, bool withFile = true) {
        // Written before addWub, which creates the type and reads this file. The returned
        // reference points into the series, which owns the character from then on.
        writeFile(data.file("Flyers/Flyer.TYP"), "[WubData]\n" + lines);
        const DbTable type = data.row(db::WUBTYPES::TABLE, {{db::WUBTYPES::TYPEID, "T1"},
                                                            {db::WUBTYPES::DIRNAME, "Flyers"},
                                                            {db::WUBTYPES::ATTRFNAME, "Flyer.TYP"}});
        // Without a file the id, file name and type id are all blank, while the type row keeps T1,
        // so the type exists and holds only a placeholder.
        const DbTable row = data.row(db::DEDU::TABLE, {{db::DEDU::ID, withFile ? "1-5" : ""},
                                                       {db::DEDU::FILENAME, withFile ? "Flyer.WUB" : ""},
                                                       {db::DEDU::TYPEID, withFile ? "T1" : ""}});
        series.addWub(type, row, std::make_unique<Wub>(&installer, data.folder(), row));
        return series.getType(0).firstWub();
    }
    std::string soundFolder() const { return data.file("Flyers"); }

    // The series is declared last because it uses the data folder and the installer, and is
    // therefore destroyed before them.
    CatalogueData data;
    ScopedFakeGraphics graphics;
    StandInTarget installer {nullptr, "Wubker"};
    Series series {data.row(db::SERIES::TABLE, {{db::SERIES::SERIESID, "S1"}}), "", &installer};
};

TEST_F(WubTest, FolderAndFilePath) {
    const DbTable row = data.row(db::DEDU::TABLE, {{db::DEDU::FILENAME, "Flyer.WUB"}});
    // A closing backslash is added only when it is missing, so both spellings give the same folder
    // and the file name can simply be appended.
    const std::pair<std::string, std::string> cases[] = {{"C:\\Dedu", "C:\\Dedu\\"},
                                                         {"C:\\Dedu\\", "C:\\Dedu\\"}};
    for (const auto& [folder, expected] : cases) {
        const Wub wub(nullptr, folder, row);
        EXPECT_EQ(wub.folder(), expected);
        EXPECT_EQ(wub.filePath(), expected + "Flyer.WUB");
    }
}

TEST_F(WubTest, LoadMakesTheTypesModelAndTheEventLoadsIt) {
    Wub& wub = character("XFileName=Flyer.x\n");
    // One event does the whole job: the model is created with the type's folder and file name, and
    // loaded exactly once.
    LoadWUBToSceneEv load;
    wub.execEvent(load);
    ASSERT_EQ(graphics->models.size(), 1u);
    EXPECT_EQ(graphics->models[0]->folder, series.getType(0).getFolder());
    EXPECT_EQ(graphics->models[0]->file, "Flyer.x");
    EXPECT_EQ(graphics->models[0]->loads, 1);
    EXPECT_EQ(wub.sceneReference(), 1);
    wub.deleteGraphic();
    EXPECT_EQ(wub.model(), nullptr);
}

TEST_F(WubTest, ToggleSpinGoesBetweenRestAndATenthOfADegree) {
    Wub& wub = character("");
    // The spin is passed on to the model, so one has to be loaded before the first toggle.
    wub.load3D(0);
    wub.toggleSpin();
    wub.toggleSpin();
    wub.toggleSpin();
    const auto& log = *graphics->models.at(0);
    ASSERT_EQ(log.rotations.size(), 3u);
    // The tolerance allows for pi in single precision. Its error of about 9e-8, times 0.1 / 180,
    // shifts the angle by roughly 5e-11, well below 1e-9.
    EXPECT_NEAR(log.rotations[0], tenthDegree, 1e-9);
    EXPECT_EQ(log.rotations[1], 0);
    EXPECT_NEAR(log.rotations[2], tenthDegree, 1e-9);
    EXPECT_EQ(log.axis, Vec3d(0, 1, 0));
    EXPECT_EQ(wub.wheelStep(), 4.0);
}

TEST_F(WubTest, DoubleClickStartsThenStopsAnimationAndSound) {
    writeFile(soundFolder() + "/Tone.wav",
              soundfixtures::waveFile(soundfixtures::sine(440, 8000, 0.5, 0.5), 1, 16, 8000));
    // Must be set before load3D, which is when the fake model is made.
    graphics->animatedModels = true;
    Wub& wub = character("SoundFileName=Tone.wav\n");
    wub.load3D(0);
    platform::audio::MediaPlayer* player = wub.soundPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isOpen());
    // Half a second of sound gives 500, so lengths and positions are in milliseconds.
    EXPECT_EQ(player->length(), 500);

    const auto& log = *graphics->models.at(0);
    // Moved near the end first, so that a start from the beginning shows: merely resuming would
    // leave the position at 400 or later.
    player->seek(400);
    wub.onDoubleClick();
    EXPECT_TRUE(log.playing);
    // Played from the start.
    EXPECT_LT(player->position(), 400);
    wub.onDoubleClick();
    EXPECT_FALSE(log.playing);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.stops, 1);

    wub.startAnimation();
    // Starting while already playing does nothing. The log had one start from the double click and
    // goes to 2, not 3.
    wub.startAnimation();
    EXPECT_EQ(log.starts, 2);

    // The factor becomes a volume in thousandths, so 0.5 gives 500. The return value and the
    // player's own volume must agree.
    EXPECT_EQ(wub.scaleVolume(0.5), 500);
    EXPECT_EQ(player->volume(), 500);
    wub.closeSound();
    EXPECT_EQ(wub.soundPlayer(), nullptr);
}

TEST_F(WubTest, WithoutASoundFileEverySoundCallIsQuiet) {
    writeFile(soundFolder() + "/Tone.wav",
              soundfixtures::waveFile(soundfixtures::sine(440, 8000, 0.1, 0.5), 1, 16, 8000));
    // The sound file is in the folder but no attribute names it, so the silence comes from the
    // missing setting and not from a missing file.
    Wub& silent = character("");
    silent.load3D(0);
    EXPECT_EQ(silent.soundPlayer(), nullptr);
    EXPECT_EQ(silent.scaleVolume(0.5), 0);
    // Nothing is checked afterwards; the double click only has to get through with no player
    // present.
    silent.onDoubleClick();
}

TEST_F(WubTest, APlaceholderHasNoSound) {
    writeFile(soundFolder() + "/Tone.wav",
              soundfixtures::waveFile(soundfixtures::sine(440, 8000, 0.1, 0.5), 1, 16, 8000));
    // The sound file and the line naming it both exist in Flyers, so only the lack of a character
    // file can account for the missing player.
    Wub& placeholder = character("SoundFileName=Tone.wav\n", false);
    placeholder.load3D(0);
    EXPECT_EQ(placeholder.soundPlayer(), nullptr);
}

TEST_F(WubTest, GamePictureOnlyWhenTheFileIsThere) {
    Wub& wub = character("");
    EXPECT_FALSE(wub.loadGamePicture());
    EXPECT_FALSE(wub.hasGamePicture());
    // The path is available whether or not the file exists, so having a path says nothing about
    // having a picture.
    EXPECT_EQ(wub.gamePicturePath(), series.getType(0).getFolder() + "GamePic.bmp");

    // Written in different letter case from GamePic.bmp, and still found. The earlier failed
    // attempt is not remembered either: the next call looks again.
    writeFile(data.file("Flyers/gamepic.BMP"), "BM");
    EXPECT_TRUE(wub.loadGamePicture());
    EXPECT_TRUE(wub.hasGamePicture());
    ASSERT_NE(wub.gamePicture(), nullptr);
    EXPECT_EQ(static_cast<FakePicture*>(wub.gamePicture())->loaded, wub.gamePicturePath());
}

TEST_F(WubTest, ViewSettingsAreWrittenToTheTypesAttributeFile) {
    Wub& wub = character("XFileName=Flyer.x\n");
    // Vectors are stored with six decimals, separated by a comma and a space, so -2.5 becomes
    // -2.500000. The position text on the next line is stored just as it was passed.
    wub.writeInitialView(Vec3d(1, 0, -2.5), Vec3d(0, 0.5, 0));
    wub.writePositionDimension("10 20 300 200");
    const std::string text = readFile(data.file("Flyers/Flyer.TYP"));
    EXPECT_NE(text.find("InitPosShift=1.000000, 0.000000, -2.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("InitLookAtPt=0.000000, 0.500000, 0.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("PositionDimention=10 20 300 200"), std::string::npos) << text;
    // Writing the view keeps keys that were already in the file.
    EXPECT_NE(text.find("XFileName=Flyer.x"), std::string::npos);
}

TEST_F(WubTest, BecomingMissingDropsFileAndId) {
    Wub& wub = character("");
    wub.becomeMissing();
    EXPECT_FALSE(wub.hasFileName());
    EXPECT_EQ(wub.getId(), "");
    // With the file name gone, the file path shrinks to the bare folder. Code that needs a file
    // should ask hasFileName first, since the path is not empty.
    EXPECT_EQ(wub.filePath(), wub.folder());
    EXPECT_EQ(series.getType(0).getFolder(), data.folder() + "\\MissingWub\\");
}

} // namespace
