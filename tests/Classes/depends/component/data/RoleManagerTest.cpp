// The girls' saved record. RoleManager is built on first use and then lives for the process, so every
// case runs in a child process of its own (the test process never builds it): each child is a fresh
// start of the program over the files the case left.

#include "depends/component/data/RoleManager.h"

#include "Classes/depends/component/data/KilledSaves.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "support/ChildProcess.h"
#include "support/DrawingStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::runInChild;

// Every girl's entry on disk must carry all five keys, even where the value is empty, so the tests
// count each key and do not look only for those a case has filled.
const char* const kRecordKeys[] = {"nail_pic", "cake_pic", "makeup_pic", "dress_data", "dress_cloth_type"};

// A small opaque-and-translucent picture, so that saving with and without alpha differ.
engine::Image* picture(uint8_t shade)
{
    // 4 by 4 pixels of four bytes each, 64 bytes in all. Only the red byte follows the shade, so a
    // test can tell two pictures apart by reading one pixel.
    std::vector<unsigned char> pixels(4 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = shade;
        pixels[i + 1] = 40;
        pixels[i + 2] = 200;
        pixels[i + 3] = 128;
    }
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), pixels.size(), 4, 4, 8);
    // The pool owns the image, so callers pass it straight to a save and must not release it.
    image->autorelease();
    return image;
}

RoleManager* roles()
{
    return RoleManager::getInstance();
}

class SavedRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is set in the test process and carried into each child started from it. The
        // reload drops the settings read from the previous test's folder.
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        engine::SettingsStore::getInstance()->reload();
    }
    void TearDown() override { engine::setTimeOverrideMillis(-1); }

    // Runs body as a fresh start of the program.
    void freshStart(const std::function<void()>& body)
    {
        // A child starts with the settings the test process had in memory, which may be older than
        // what an earlier child flushed. Reading them again from disk is what makes a girl chosen
        // in one start visible in the next.
        EXPECT_EQ(runInChild([&] {
                      engine::SettingsStore::getInstance()->reload();
                      body();
                  }),
                  0);
    }
    bool exists(const std::string& name) { return access(_writable.file(name).c_str(), F_OK) == 0; }
    engine::ValueMap record()
    {
        // Reads the file itself and not the singleton, so it can be called in the test process as
        // well as in a child, and shows only what was really written.
        return engine::FileUtils::getInstance()->getValueMapFromFile(_writable.file("ModelInfoFile.txt"));
    }
    std::vector<std::string> names(const engine::ValueMap& entry, const char* key)
    {
        std::vector<std::string> list;
        auto found = entry.find(key);
        // A missing key gives an empty list, so a caller that needs a picture has to check the
        // size or the key itself.
        if (found != entry.end()) {
            for (const engine::Value& v : found->second.asValueVector()) list.push_back(v.asString());
        }
        return list;
    }

    testing_support::TempDir _writable;
};

TEST_F(SavedRecord, TheStoredIdNamesTheGirl)
{
    freshStart([] {
        EXPECT_EQ(roles()->getLatestModel(), 1) << "a first start";
        EXPECT_EQ(roles()->getLatestModelName(), "emma");
        EXPECT_EQ(roles()->getMakeFileName(), "");
        EXPECT_TRUE(roles()->getCakesFileName().empty());
        EXPECT_TRUE(roles()->getNailFileName().empty());
        EXPECT_TRUE(roles()->getDressData().empty());
        EXPECT_EQ(roles()->getClothType(), "");
        const char* names[] = {"emma", "lisa", "sara", "ann"};
        // Ids start at 1 and the array at 0, hence id - 1. The loop ends on girl 4, which is the
        // id the test process then looks for in the store.
        for (int id = 1; id <= 4; ++id) {
            roles()->chooseModel(id);
            EXPECT_EQ(roles()->getLatestModel(), id);
            EXPECT_EQ(roles()->getLatestModelName(), names[id - 1]);
        }
    });
    // The child's choice reached this process only through the file, so without a reload the value
    // from SetUp would be read.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("selected_model_id", ""), "4")
        << "choosing flushes the store";
}

TEST_F(SavedRecord, ADamagedIdIsLoggedAndNamesTheFirstGirl)
{
    freshStart([] {
        // Stored before the first call to roles(), so the record is built with the bad id already
        // in place, as a launch would find it.
        engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", "9");
        testing_support::LogCapture log;
        // The id is passed on as stored, and only the name falls back. Code that uses the id as an
        // index cannot rely on it being within 1 to 4.
        EXPECT_EQ(roles()->getLatestModel(), 9);
        EXPECT_EQ(roles()->getLatestModelName(), "emma");
        EXPECT_EQ(log.count("RoleManager: no girl with id 9, using emma"), 1);
    });
}

TEST_F(SavedRecord, ARestartedProgramReadsTheSameRecord)
{
    freshStart([] {
        roles()->chooseModel(2);
        roles()->insertDressTypeIndex("top", "3");
        roles()->insertDressTypeIndex("hair", "x");
        roles()->setLastDressClothType("dress");
        roles()->addCakePicture(picture(10));
        roles()->addNailPicture(picture(20));
        EXPECT_TRUE(roles()->saveModelsData());
    });
    freshStart([] {
        EXPECT_EQ(roles()->getLatestModel(), 2);
        std::map<std::string, int> dress = roles()->getDressData();
        EXPECT_EQ(dress, (std::map<std::string, int>{{"hair", 0}, {"top", 3}})) << "text that is no number reads 0";
        EXPECT_EQ(roles()->getClothType(), "dress");
        ASSERT_EQ(roles()->getCakesFileName().size(), 1u);
        ASSERT_EQ(roles()->getNailFileName().size(), 1u);
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the id of the girl the picture was made for.
        EXPECT_EQ(roles()->getCakesFileName()[0].rfind("2_cakePic_", 0), 0u);
        EXPECT_EQ(roles()->getNailFileName()[0].rfind("2_nailPic_", 0), 0u);
        roles()->chooseModel(1);
        EXPECT_TRUE(roles()->getDressData().empty()) << "girl 1 was never saved";
    });
    engine::ValueMap file = record();
    // Only girl 2 has an entry: choosing girl 1 in the second start read an empty record for her
    // but did not write one.
    ASSERT_EQ(file.size(), 1u);
    const engine::ValueMap& entry = file["2"].asValueMap();
    for (const char* key : kRecordKeys) EXPECT_EQ(entry.count(key), 1u) << key;
    std::string cake = names(entry, "cake_pic").at(0);
    std::string nail = names(entry, "nail_pic").at(0);
    engine::Image cakeImage;
    engine::Image nailImage;
    ASSERT_TRUE(cakeImage.initWithImageFile(_writable.file(cake)));
    ASSERT_TRUE(nailImage.initWithImageFile(_writable.file(nail)));
    EXPECT_TRUE(cakeImage.hasAlpha()) << "cake pictures keep their alpha";
    EXPECT_FALSE(nailImage.hasAlpha()) << "nail pictures are RGB";
}

TEST_F(SavedRecord, ThePicturesOfAKindKeepTheLatestTwo)
{
    freshStart([this] {
        std::vector<std::string> made;
        for (int i = 0; i < 3; ++i) {
            roles()->addCakePicture(picture(static_cast<uint8_t>(i * 50)));
            // The newest picture is at the end of the list, so made[] holds the names in the order
            // of their making, even for the one that is dropped later.
            made.push_back(roles()->getCakesFileName().back());
        }
        EXPECT_EQ(roles()->getCakesFileName(), (std::vector<std::string>{made[1], made[2]}));
        EXPECT_FALSE(exists(made[0])) << "the oldest is deleted once the record drops it";
        EXPECT_TRUE(exists(made[1]));
        EXPECT_TRUE(exists(made[2]));
        // saveModelsData() is not called in this test. Adding a picture writes the record by
        // itself, and the third add has already replaced the first name on disk by the time its
        // file is gone.
        EXPECT_EQ(names(record()["1"].asValueMap(), "cake_pic"), (std::vector<std::string>{made[1], made[2]}));
    });
}

TEST_F(SavedRecord, PicturesMadeInOneMillisecondGetTheirOwnNames)
{
    freshStart([this] {
        // The clock stands still, so both names would be built from the same id, kind and time.
        // The second has to differ in some other way or its file would replace the first.
        engine::setTimeOverrideMillis(1700000000000);
        roles()->addNailPicture(picture(1));
        roles()->addNailPicture(picture(2));
        std::vector<std::string> nails = roles()->getNailFileName();
        ASSERT_EQ(nails.size(), 2u);
        EXPECT_EQ(nails[0], "1_nailPic_1700000000000.png");
        EXPECT_NE(nails[0], nails[1]);
        EXPECT_TRUE(exists(nails[0]));
        EXPECT_TRUE(exists(nails[1]));
        engine::Image first;
        ASSERT_TRUE(first.initWithImageFile(_writable.file(nails[0])));
        // The first picture was made with red 1 and the second with red 2, so this pixel shows
        // which of them the first file holds.
        EXPECT_EQ(first.getPixel(0, 0).r, 1) << "the second picture did not overwrite the first";
    });
}

TEST_F(SavedRecord, APictureThatCannotBeWrittenIsNotRecorded)
{
    freshStart([] {
        roles()->addCakePicture(picture(5));
        // Capturing starts after the good picture, so the two log lines counted below belong to
        // the image without pixels and to the null one.
        testing_support::LogCapture log;
        engine::Image empty;
        roles()->addCakePicture(&empty);
        roles()->addCakePicture(nullptr);
        EXPECT_EQ(roles()->getCakesFileName().size(), 1u);
        EXPECT_EQ(log.count("not recorded"), 2);
    });
}

TEST_F(SavedRecord, SwitchingGirlsRestoresTheSavedRecordAndDropsUnsavedChanges)
{
    freshStart([this] {
        roles()->insertDressTypeIndex("top", "3");
        roles()->saveModelsData();
        // Two changes are left unsaved on purpose: "top" goes from the saved 3 to 7, and the cloth
        // type from empty to "top". Coming back to girl 1 must give 3 and an empty type, which
        // shows that her values are read from the record again.
        roles()->insertDressTypeIndex("top", "7");
        roles()->setLastDressClothType("top");
        roles()->chooseModel(2);
        EXPECT_TRUE(roles()->getDressData().empty());
        EXPECT_EQ(roles()->getClothType(), "");
        EXPECT_EQ(record().size(), 1u) << "a switch writes nothing";
        roles()->insertDressTypeIndex("shoes", "2");
        roles()->saveModelsData();
        roles()->chooseModel(1);
        EXPECT_EQ(roles()->getDressData(), (std::map<std::string, int>{{"top", 3}}));
        EXPECT_EQ(roles()->getClothType(), "");
        engine::ValueMap file = record();
        // Saving girl 2 has to keep girl 1's entry, although girl 1 is not the current one at that
        // moment.
        ASSERT_EQ(file.size(), 2u);
        for (const char* id : {"1", "2"}) {
            for (const char* key : kRecordKeys) EXPECT_EQ(file[id].asValueMap().count(key), 1u) << id << key;
        }
    });
}

// What a damaged record reads as: every girl starts empty, and the next save writes a sound file.
TEST_F(SavedRecord, ADamagedRecordReadsAsEmptyAndIsWrittenSoundAgain)
{
    // The first three contents fail as a whole. The last one parses and has an entry for girl 1,
    // but with nothing in it, so each field needs its own fallback when its key is absent.
    const struct {
        const char* what;
        const char* content;
    } cases[] = {
        {"empty", ""},
        {"not a property list", "\x01\x02garbage<<<"},
        {"cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1</key><dict><key>makeup_pic"},
        {"entry without its keys",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1</key><dict/></dict>"
         "</plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round overwrites the sound record that the child of the round before has saved, so
        // no case profits from an earlier one.
        ASSERT_TRUE(
            engine::FileUtils::getInstance()->writeStringToFile(c.content, _writable.file("ModelInfoFile.txt")));
        freshStart([] {
            EXPECT_EQ(roles()->getMakeFileName(), "");
            EXPECT_TRUE(roles()->getCakesFileName().empty());
            EXPECT_TRUE(roles()->getDressData().empty());
            roles()->insertDressTypeIndex("top", "1");
            EXPECT_TRUE(roles()->saveModelsData());
        });
        engine::ValueMap file = record();
        ASSERT_EQ(file.count("1"), 1u);
        // Only one dress index was set, yet the save writes all five keys, which also repairs an
        // entry that had lacked them.
        for (const char* key : kRecordKeys) EXPECT_EQ(file["1"].asValueMap().count(key), 1u) << key;
    }
}

// Exit code of a child that found no GL to draw with.
constexpr int kNoStage = 77;

int opaquePixels(const engine::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        // Any alpha above 0 counts, so translucent pixels are included. A result of 0 therefore
        // means that nothing at all was drawn.
        for (int x = 0; x < image.getWidth(); ++x) count += image.getPixel(x, y).a > 0 ? 1 : 0;
    }
    return count;
}

TEST_F(SavedRecord, TheMakeupPictureIsWrittenOnReturnAndTheOldOneGoesOnceTheRecordIsSaved)
{
    int result = runInChild([this] {
        testing_support::DrawingStage stage(64, 64);
        // A skip declared in the child would not reach the test process, so the child leaves with
        // an exit code of its own and the parent turns that into a skip.
        if (!stage.isReady()) _exit(kNoStage);
        engine::FileUtils::getInstance()->setSearchPaths({std::string(SALON_TEST_DATA_DIR) + "/"});
        ASSERT_TRUE(
            engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/puppet.ExportJson"));
        engine::armature::Armature* head = engine::armature::Armature::create("puppet");
        ASSERT_NE(head, nullptr);
        stage.scene()->addChild(head);
        stage.drawFrame();

        roles()->chooseModel(3);
        // The width of 64.5 has to come out as 64 whole pixels. The unknown bone in the middle of
        // the list must be passed over without losing "body", which comes after it.
        roles()->saveMakeup(head, engine::Size(64.5f, 64.0f), {"head", "no_such_bone", "body"}, 0.0f, 4.0f);
        std::string first = roles()->getMakeFileName();
        EXPECT_EQ(first.rfind("make_render_", 0), 0u);
        // The last six characters are "_3.png", the id of the girl chosen above, so pictures of
        // different girls do not share a name.
        EXPECT_EQ(first.substr(first.size() - 6), "_3.png");
        engine::Image drawn;
        ASSERT_TRUE(drawn.initWithImageFile(_writable.file(first))) << "written when saveMakeup returns";
        EXPECT_EQ(drawn.getWidth(), 64);
        EXPECT_EQ(drawn.getHeight(), 64);
        EXPECT_TRUE(drawn.hasAlpha());
        EXPECT_GT(opaquePixels(drawn), 200) << "the head and the body are in the picture";
        EXPECT_EQ(drawn.getPixel(0, 0).a, 0) << "cleared to transparent";
        // A newly created armature serves as the reference for the untouched position, so any
        // shift applied to the bone for the picture must have been undone by now.
        EXPECT_EQ(head->getBone("head")->getDisplayRenderNode()->getPosition(),
                  engine::armature::Armature::create("puppet")->getBone("head")->getDisplayRenderNode()->getPosition())
            << "the bones are put back";

        // This second render is not saved yet. Until saveModelsData() has written the new name,
        // the first file must stay, or a program stopped in between would have a record that names
        // a deleted picture.
        roles()->saveMakeup(head, engine::Size(32, 32), {}, 0.0f, 0.0f);
        std::string second = roles()->getMakeFileName();
        EXPECT_NE(second, first);
        EXPECT_TRUE(exists(first)) << "the record on disk may still name it";
        engine::Image empty;
        ASSERT_TRUE(empty.initWithImageFile(_writable.file(second)));
        EXPECT_EQ(empty.getWidth(), 32);
        EXPECT_EQ(opaquePixels(empty), 0) << "no bones: a transparent picture";
        ASSERT_TRUE(roles()->saveModelsData());
        EXPECT_FALSE(exists(first)) << "deleted once the record that drops it is on disk";
        EXPECT_EQ(record()["3"].asValueMap()["makeup_pic"].asString(), second);
        engine::armature::ArmatureDataManager::getInstance()->removeAllArmatureFileInfo();
    });
    if (result == kNoStage) GTEST_SKIP() << "no GL stage";
    EXPECT_EQ(result, 0);
}

// A program saving in a loop is killed at random moments; every time, what is on disk is a record
// that parses and names only whole pictures.
TEST_F(SavedRecord, AKillAtAnyMomentLeavesASoundRecord)
{
    // A fixed seed gives the same series of delays on each run of a build, though where in a save
    // the kill lands still depends on the machine.
    std::mt19937 random(22);
    // Counted from the end of the child's first round of saves, so that a slow save (a busy machine, a
    // sanitizer build) kills no child before its record exists; every later kill lands in a save.
    std::uniform_int_distribution<int> delayMicros(500, 25000);
    const int kKills = 40;
    int kills = 0;
    int recordsSeen = 0;
    for (; kills < kKills; ++kills) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        // All the children work in the same folder, so each one starts over whatever the kill
        // before it left. A record that survives one kill is put to the test again by the next.
        pid_t child = testing_support::startChild([started] {
            close(started[0]);
            engine::SettingsStore::getInstance()->reload();
            for (int round = 0;; ++round) {
                // Runs through the girls 1, 2, 3, 4 and back to 1 at round 4, so kills also land
                // in saves that must carry the other girls' entries along.
                roles()->chooseModel(1 + round % 4);
                roles()->insertDressTypeIndex("top", std::to_string(round));
                roles()->addCakePicture(picture(static_cast<uint8_t>(round)));
                roles()->addNailPicture(picture(static_cast<uint8_t>(round + 1)));
                // The parent is told only after both pictures of the first round are recorded.
                // From then on a missing record counts as lost and not as not yet written.
                if (round == 0) {
                    const char go = 1;
                    if (::write(started[1], &go, 1) != 1) _exit(1);
                    close(started[1]);
                }
            }
        });
        // The parent has to close its copy of the write end. Otherwise the read below would wait
        // forever on a child that died before writing, instead of seeing the end of the pipe.
        close(started[1]);
        ASSERT_GT(child, 0);
        char go = 0;
        const bool saving = ::read(started[0], &go, 1) == 1;
        close(started[0]);
        // The assertion that follows leaves the test at once, so the child is killed first and is
        // not left running.
        if (!saving) testing_support::killChild(child);
        ASSERT_TRUE(saving) << "the child ended before it started saving";
        usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_TRUE(testing_support::killChild(child));

        // A missing file is not reported here. It leaves recordsSeen behind the number of kills,
        // and the comparison after the loop catches it.
        if (!exists("ModelInfoFile.txt")) continue;
        ++recordsSeen;
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(_writable.file("ModelInfoFile.txt"));
        engine::ValueMap file = record();
        ASSERT_FALSE(file.empty()) << "kill " << kills << ": the record does not parse:\n" << text;
        for (auto& [id, entry] : file) {
            const engine::ValueMap& fields = entry.asValueMap();
            for (const char* key : kRecordKeys)
                ASSERT_EQ(fields.count(key), 1u) << "kill " << kills << " " << id << key;
            for (const char* kind : {"cake_pic", "nail_pic"}) {
                std::vector<std::string> pictures = names(fields, kind);
                EXPECT_LE(pictures.size(), 2u);
                for (const std::string& name : pictures) {
                    engine::Image image;
                    // Loading the picture is a stronger check than finding the file, because a
                    // half-written one would exist too.
                    ASSERT_TRUE(image.initWithImageFile(_writable.file(name)))
                        << "kill " << kills << ": girl " << id << " names " << name << ", which is not a whole picture";
                }
            }
        }
    }
    EXPECT_EQ(recordsSeen, kills) << "a kill after the first save lost the record";
}


// A record naming files outside the writable folder: the files beside it and in the pack.
class HostileRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The writable folder and the pack sit side by side under one root, so a name with "../"
        // in the record leads to a file that really exists and whose loss would be noticed.
        std::filesystem::create_directories(_root.file("writable"));
        std::filesystem::create_directories(_root.file("pack/res-normal"));
        for (const char* outside : {"victim-cake.png", "victim-nail.png", "pack/res-normal/make_render_1_2.png"})
            std::ofstream(_root.file(outside)) << "not the game's";
        engine::FileUtils::getInstance()->setWritablePath(writable());
    }
    // The closing slash matters, since file names are appended to this path directly.
    std::string writable() const { return _root.file("writable/"); }
    bool outsideIntact() const
    {
        for (const char* outside : {"victim-cake.png", "victim-nail.png", "pack/res-normal/make_render_1_2.png"}) {
            // Looks for presence, which is what a deletion would change.
            if (access(_root.file(outside).c_str(), F_OK) != 0) return false;
        }
        return true;
    }
    // Girl 2's record with the names, beside pictures of her own.
    void writeRecord(const std::string& cake, const std::string& nail, const std::string& makeup)
    {
        for (const char* own : {"2_cakePic_1.png", "2_nailPic_1.png"}) ASSERT_TRUE(picture(7)->saveToFile(writable() + own, false));
        engine::ValueMap entry;
        // The name under test comes first, in the place of the oldest picture. That is the one
        // dropped and deleted when new pictures push the list beyond two.
        entry["cake_pic"] = engine::ValueVector{engine::Value(cake), engine::Value("2_cakePic_1.png")};
        entry["nail_pic"] = engine::ValueVector{engine::Value(nail), engine::Value("2_nailPic_1.png")};
        entry["makeup_pic"] = makeup;
        entry["dress_data"] = engine::ValueMap{{"top", engine::Value("3")}};
        entry["dress_cloth_type"] = "dress";
        engine::ValueMap file{{"2", engine::Value(entry)}};
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(file, writable() + "ModelInfoFile.txt"));
        engine::SettingsStore::getInstance()->reload();
        engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", "2");
        // The choice of girl 2 has to be on disk, because the child reads the settings afresh
        // before it builds the record.
        ASSERT_TRUE(engine::SettingsStore::getInstance()->flush());
    }

    testing_support::TempDir _root;
};

// The cupcake studio and the album save girl 2's pictures twice each: the names that reach outside are
// left out of her record (logged), her own oldest pictures go as usual, nothing outside is touched.
TEST_F(HostileRecord, PictureNamesReachingOutsideAreLeftOutAndNothingOutsideIsDeleted)
{
    // Covers the two ways of leaving the folder: climbing with "../" and an absolute path. One
    // name in each of the three fields is refused, which gives the three log lines counted in the
    // child.
    writeRecord("../victim-cake.png", _root.file("victim-nail.png"), "../pack/res-normal/make_render_1_2.png");
    EXPECT_EQ(runInChild([this] {
                  engine::SettingsStore::getInstance()->reload();
                  testing_support::LogCapture log;
                  EXPECT_EQ(roles()->getCakesFileName(), std::vector<std::string>{"2_cakePic_1.png"});
                  EXPECT_EQ(roles()->getNailFileName(), std::vector<std::string>{"2_nailPic_1.png"});
                  EXPECT_EQ(roles()->getMakeFileName(), "") << "the hub shows no picture from the pack";
                  EXPECT_EQ(log.count("left out"), 3);
                  EXPECT_EQ(roles()->getDressData(), (std::map<std::string, int>{{"top", 3}})) << "the rest is kept";
                  // With the outside names left out, each list starts at one picture. Two more
                  // make three, so the limit of two removes her own oldest, and a name still
                  // remembered from outside would have been deleted along with it.
                  for (int i = 0; i < 2; ++i) {
                      roles()->addCakePicture(picture(static_cast<uint8_t>(i)));
                      roles()->addNailPicture(picture(static_cast<uint8_t>(i)));
                  }
                  EXPECT_TRUE(outsideIntact());
                  EXPECT_NE(access((writable() + "2_cakePic_1.png").c_str(), F_OK), 0) << "her own oldest goes";
                  EXPECT_NE(access((writable() + "2_nailPic_1.png").c_str(), F_OK), 0);
              }),
              0);
    EXPECT_TRUE(outsideIntact());
    engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(writable() + "ModelInfoFile.txt");
    const engine::ValueMap& entry = file["2"].asValueMap();
    for (const char* key : {"cake_pic", "nail_pic"}) {
        // Both lists are full again with the two new pictures. The check for a slash shows that
        // the refused names were not written back by these saves.
        ASSERT_EQ(entry.at(key).asValueVector().size(), 2u) << key;
        for (const engine::Value& name : entry.at(key).asValueVector())
            EXPECT_EQ(name.asString().find('/'), std::string::npos) << key << " " << name.asString();
    }
    EXPECT_EQ(entry.at("dress_cloth_type").asString(), "dress");
}

// The makeup studio renders girl 2's new picture and saves: a previous picture named into the pack,
// by a climbing or an absolute name, stays where it is.
TEST_F(HostileRecord, AMakeupPictureNamedIntoThePackIsNotDeleted)
{
    for (const std::string& makeup :
         {std::string("../pack/res-normal/make_render_1_2.png"), _root.file("pack/res-normal/make_render_1_2.png")}) {
        SCOPED_TRACE(makeup);
        writeRecord("2_cakePic_1.png", "2_nailPic_1.png", makeup);
        int result = runInChild([this] {
            testing_support::DrawingStage stage(16, 16);
            if (!stage.isReady()) _exit(kNoStage);
            engine::FileUtils::getInstance()->setAssetRoot(_root.file("pack"));
            engine::SettingsStore::getInstance()->reload();
            EXPECT_EQ(roles()->getMakeFileName(), "");
            // No armature and no bones are needed here: the call still renders an empty picture
            // and gives it a name, which is enough to replace the previous one.
            roles()->saveMakeup(nullptr, engine::Size(8, 8), {}, 0.0f, 0.0f);
            // This is the step that deletes the picture a new record no longer names, and so the
            // one that could have reached into the pack.
            EXPECT_TRUE(roles()->saveModelsData());
            EXPECT_EQ(roles()->getMakeFileName().rfind("make_render_", 0), 0u);
        });
        if (result == kNoStage) GTEST_SKIP() << "no GL stage";
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(outsideIntact());
    }
}


// The other girls' work in a damaged record is not lost to the next save: the file is kept aside as it
// was, and the save writes a sound record beside it.
TEST_F(SavedRecord, ADamagedRecordIsKeptAsItWasBeforeTheNextSave)
{
    // One text cut short, one binary content and one well-formed list whose root is an array and
    // not a dictionary. The binary one is given its length, because a plain C string would end at
    // its first zero byte; 24 also counts the literal's closing zero.
    const std::string damaged[] = {
        std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>2</key><dict><key>cake_pic</key>"
                    "<array><string>2_cakePic_1.png</string>"),
        std::string("\x89PNG\r\n\x1a\n\0\0 not a record", 24),
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</string></array></plist>",
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(content, _writable.file("ModelInfoFile.txt")));
        freshStart([] {
            testing_support::LogCapture log;
            EXPECT_TRUE(roles()->getCakesFileName().empty());
            // Checked before the save: reading the damaged file is already enough to set it aside.
            // Doing so later would risk the save replacing the only copy.
            EXPECT_EQ(log.count("ModelInfoFile.txt.corrupt"), 1);
            roles()->insertDressTypeIndex("top", "1");
            EXPECT_TRUE(roles()->saveModelsData());
        });
        // Compared byte for byte, zeros included. The folder is shared by the three rounds, so the
        // file kept aside must hold the latest damaged content and not that of an earlier round.
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(_writable.file("ModelInfoFile.txt.corrupt")),
                  content);
        EXPECT_EQ(record()["1"].asValueMap()["dress_data"].asValueMap()["top"].asString(), "1");
    }
}


// What a killed save left in the writable folder that nobody needs: temporaries, the list of unsaved
// pictures, pictures the record does not name.
std::vector<std::string> leftBehind(const std::string& folder)
{
    // With no readable record the map is empty, and every picture in the folder then counts as
    // left behind.
    engine::ValueMap file = engine::FileUtils::getInstance()->getValueMapFromFile(folder + "ModelInfoFile.txt");
    std::set<std::string> named{"ModelInfoFile.txt", "settings.plist"};
    for (auto& [id, entry] : file) {
        const engine::ValueMap& fields = entry.asValueMap();
        if (fields.count("makeup_pic")) named.insert(fields.at("makeup_pic").asString());
        for (const char* key : {"cake_pic", "nail_pic"}) {
            if (!fields.count(key)) continue;
            for (const engine::Value& name : fields.at(key).asValueVector()) named.insert(name.asString());
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!named.count(name)) left.push_back(name);
    }
    return left;
}

std::string joined(const std::vector<std::string>& names)
{
    // Gives "" only for an empty list, which is how the shared kill loop recognises a tidy folder.
    // Otherwise the names appear in the failure message.
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text;
}

// Saves of the record and its cake and nail pictures killed at random moments: the next start leaves
// only the record, the settings and the pictures the record names.
TEST_F(SavedRecord, AKilledSaveLeavesNothingBehindOnceTheProgramStartsAgain)
{
    saved_files_test::expectAKilledSaveLeavesNothingBehind(
        44, 1000, 20000, 12,
        [] {
            engine::SettingsStore::getInstance()->reload();
            // Signalled before the first save, so even the first round can be interrupted. The
            // shared helper wants at least one of the 12 kills to leave something to tidy.
            saved_files_test::savingStarts();
            for (int round = 0;; ++round) {
                roles()->chooseModel(1 + round % 2);
                roles()->addCakePicture(picture(static_cast<uint8_t>(round)));
                roles()->addNailPicture(picture(static_cast<uint8_t>(round + 1)));
            }
        },
        [this] { return joined(leftBehind(_writable.path())); },
        [this] { freshStart([] { roles()->getLatestModel(); }); });
}

// The makeup studio's picture and record saved in a loop and killed at random moments: the same.
TEST_F(SavedRecord, AKilledMakeupSaveLeavesNothingBehindOnceTheProgramStartsAgain)
{
    // Tried out in a child beforehand, because a saving child that found no GL would end before
    // its signal, and the helper would report that as a failure and not as a skip.
    if (runInChild([] {
            testing_support::DrawingStage stage(16, 16);
            if (!stage.isReady()) _exit(kNoStage);
        }) == kNoStage)
        GTEST_SKIP() << "no GL stage";
    saved_files_test::expectAKilledSaveLeavesNothingBehind(
        45, 150000, 600000, 8,
        [] {
            testing_support::DrawingStage stage(64, 64);
            if (!stage.isReady()) _exit(kNoStage);
            engine::SettingsStore::getInstance()->reload();
            saved_files_test::savingStarts();
            for (int round = 0;; ++round) {
                // Between these two calls the new picture is on disk while the record still names
                // the previous one, so a kill here leaves a picture that the next start has to
                // remove.
                roles()->saveMakeup(nullptr, engine::Size(64, 64), {}, 0.0f, 0.0f);
                roles()->saveModelsData();
            }
        },
        [this] { return joined(leftBehind(_writable.path())); },
        [this] { freshStart([] { roles()->getLatestModel(); }); });
}


// A record that cannot be written names nothing new: the picture made for it goes at once, and the
// girl's pictures stay as the record on disk has them.
TEST_F(SavedRecord, APictureWhoseRecordCannotBeWrittenIsRemoved)
{
    freshStart([this] {
        roles()->addCakePicture(picture(1));
        roles()->addCakePicture(picture(2));
        const std::vector<std::string> before = roles()->getCakesFileName();
        // The hook refuses only the step that puts the new record in place. The picture itself is
        // still written normally, which creates the picture without a record that this case is
        // about.
        engine::FileUtils::getInstance()->setReplaceHook(
            [](const std::string&, const std::string& final) {
                return std::filesystem::path(final).filename() != "ModelInfoFile.txt";
            });
        roles()->addCakePicture(picture(3));
        engine::FileUtils::getInstance()->setReplaceHook(nullptr);
        // The third picture would have pushed out the first. Since the record on disk still names
        // that one, neither the list in memory nor the file may have changed.
        EXPECT_EQ(roles()->getCakesFileName(), before);
        EXPECT_EQ(names(record()["1"].asValueMap(), "cake_pic"), before);
        // The stopped write left its temporary, as a crash would; the next start takes it.
        for (const std::string& name : leftBehind(_writable.path()))
            EXPECT_EQ(name.find(".png"), std::string::npos) << name << ": a picture nobody names";
        for (const std::string& name : before) EXPECT_TRUE(exists(name)) << name;
    });
}


// A makeup picture rendered and never saved is dropped with the girl's other unsaved changes when the
// player picks another girl; the saved one stays.
TEST_F(SavedRecord, SwitchingGirlsRemovesTheMakeupPictureThatWasNeverSaved)
{
    int result = runInChild([this] {
        testing_support::DrawingStage stage(16, 16);
        if (!stage.isReady()) _exit(kNoStage);
        roles()->saveMakeup(nullptr, engine::Size(8, 8), {}, 0.0f, 0.0f);
        ASSERT_TRUE(roles()->saveModelsData());
        const std::string saved = roles()->getMakeFileName();
        // Rendered after the save and left unrecorded, so the girl now has two pictures on disk:
        // the one her record names and this one.
        roles()->saveMakeup(nullptr, engine::Size(8, 8), {}, 0.0f, 0.0f);
        const std::string unsaved = roles()->getMakeFileName();
        ASSERT_TRUE(exists(unsaved));
        roles()->chooseModel(2);
        // Coming back reads girl 1 from the record again, which is why the saved name returns
        // although the unsaved one was current before the switch.
        roles()->chooseModel(1);
        EXPECT_EQ(roles()->getMakeFileName(), saved);
        EXPECT_TRUE(exists(saved));
        EXPECT_FALSE(exists(unsaved));
        // The folder must be tidy within the same run, without a restart, and that includes the
        // list of unsaved pictures.
        EXPECT_EQ(joined(leftBehind(_writable.path())), "");
    });
    if (result == kNoStage) GTEST_SKIP() << "no GL stage";
    EXPECT_EQ(result, 0);
}

} // namespace
