/*
 * Feeds the armature reader one good fixture and a set of small JSON texts, then checks the data
 * and the log lines that come out. The fixture goes through readFile, which finds it by the search
 * paths; the texts go through readString with a made-up file name. Both fill an ArmatureFile that
 * the test declares and passes by pointer. The tests hold the reader to two outcomes for bad
 * input: false with no armatures when nothing usable is found, or true with a logged message when
 * only an entry is bad. A LogCapture is created before each readString call so that its messages
 * can be searched afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/armature/ArmatureReader.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/DrawingStage.h"

namespace {

using engine::armature::ArmatureData;
using engine::armature::ArmatureFile;
using engine::armature::ArmatureReader;
using engine::armature::BoneData;
using engine::armature::KeyFrame;
using engine::armature::MovementData;
using engine::armature::TweenEasing;

// The fixture is read as data: no pictures are loaded, so no GL context is needed.
TEST(ArmatureReader, ReadsThePuppet)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(SALON_TEST_DATA_DIR) + "/"});
    ArmatureFile file;
    bool read = ArmatureReader::readFile("armature/puppet.ExportJson", &file);
    // FileUtils is shared by the whole process, so the paths are put back before the ASSERT below.
    // A failing ASSERT returns from the test at once and would otherwise leave the changed paths
    // to later tests.
    files->setSearchPaths(saved);
    ASSERT_TRUE(read);

    EXPECT_EQ(file.images,
              (std::vector<std::string>{"body.png", "head.png", "head_wink.png", "arm.png", "shadow.png"}));
    EXPECT_EQ(file.sheets, (std::vector<std::string>{"puppet_sheet.plist"}));
    ASSERT_EQ(file.armatures.size(), 1u);
    ArmatureData* puppet = file.armatures.at(0);
    EXPECT_EQ(puppet->getName(), "puppet");
    // Only a part of the path is matched, so the check holds whether or not the data folder stands
    // in front of it.
    EXPECT_NE(puppet->getSourceFile().find("armature/puppet.ExportJson"), std::string::npos);

    std::vector<std::string> names;
    for (BoneData* bone : puppet->getBoneDatas()) names.push_back(bone->getName());
    // The vectors are compared in order, so this fixes the sequence of the bones as well as their
    // names and number.
    EXPECT_EQ(names, (std::vector<std::string>{"shadow", "body", "head", "hat", "arm", "arm_left", "badge"}));

    BoneData* head = puppet->getBoneData("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getParentName(), "body");
    EXPECT_FLOAT_EQ(head->getSetup().y, 24);
    EXPECT_EQ(head->getZOrder(), 2);
    ASSERT_EQ(head->getDisplays().size(), 2u);
    EXPECT_EQ(head->getDisplays()[1].image, "head_wink.png");
    EXPECT_EQ(head->getDisplayIndex(), 0);

    BoneData* armLeft = puppet->getBoneData("arm_left");
    // The left arm mirrors an arm turned 30 degrees: 180 - 30 = 150 points it to the other side,
    // and scaleY -1 flips it so that its upper edge stays on top.
    EXPECT_FLOAT_EQ(armLeft->getSetup().rotation, 150);
    EXPECT_FLOAT_EQ(armLeft->getSetup().scaleX, 1);
    EXPECT_FLOAT_EQ(armLeft->getSetup().scaleY, -1);
    ASSERT_EQ(armLeft->getDisplays().size(), 1u);
    const engine::armature::SkinData& tinted = armLeft->getDisplays()[0].skin;
    EXPECT_FLOAT_EQ(tinted.x, 9);
    EXPECT_TRUE(tinted.useColor);
    EXPECT_EQ(tinted.color, engine::Color4B(200, 255, 200, 255));

    // A display turned 10 degrees keeps the turn as radians: y axis clockwise, x axis counter-clockwise.
    const engine::armature::SkinData& turned = puppet->getBoneData("hat")->getDisplays()[1].skin;
    EXPECT_FLOAT_EQ(turned.y, 2);
    EXPECT_FLOAT_EQ(turned.skewX, engine::degreesToRadians(10));
    EXPECT_FLOAT_EQ(turned.skewY, -engine::degreesToRadians(10));
    EXPECT_FALSE(turned.useColor);
    EXPECT_FLOAT_EQ(puppet->getBoneData("badge")->getDisplays()[0].skin.scaleY, 0.5f);
    // The badge has a display, read just above, yet shows none: -1 means nothing is shown, not
    // that the list is empty.
    EXPECT_EQ(puppet->getBoneData("badge")->getDisplayIndex(), -1);

    EXPECT_EQ(puppet->getMovementNames(), (std::vector<std::string>{"wave", "nod"}));
    MovementData* wave = puppet->getMovementData("wave");
    EXPECT_EQ(wave->getDuration(), 40);
    EXPECT_TRUE(wave->isLoop());
    EXPECT_EQ(wave->getDurationTo(), 0);
    ASSERT_NE(wave->getTrack("arm"), nullptr);
    // Easing belongs to the single key, so neighbouring keys of one track can differ.
    EXPECT_EQ(wave->getTrack("arm")->keys[1].easing, TweenEasing::SineInOut);
    EXPECT_EQ(wave->getTrack("arm")->keys[2].easing, TweenEasing::Linear);
    // A bone without a track in this movement gives null, though the same bone has one in "nod".
    // Callers must test the pointer before reading keys.
    EXPECT_EQ(wave->getTrack("body"), nullptr);

    MovementData* nod = puppet->getMovementData("nod");
    EXPECT_EQ(nod->getDuration(), 20);
    EXPECT_FALSE(nod->isLoop());
    const engine::armature::BoneTrack* body = nod->getTrack("body");
    ASSERT_NE(body, nullptr);
    // Values a key leaves out are the bone's set-up values.
    EXPECT_EQ(body->keys[0].pose, puppet->getBoneData("body")->getSetup());
    EXPECT_FLOAT_EQ(body->keys[1].pose.y, 16);
    EXPECT_FLOAT_EQ(body->keys[1].pose.scaleX, 1.1f);
    EXPECT_EQ(body->keys[1].display, KeyFrame::kKeepDisplay);
    // The value is an index into the bone's own displays, here the second of the head's two,
    // head_wink.png.
    EXPECT_EQ(nod->getTrack("head")->keys[1].display, 1);
}

// Documents that hold no readable armature add nothing.
TEST(ArmatureReader, BrokenDocumentsGiveFalse)
{
    // The first three texts fail as JSON and the next three parse but have the wrong shape. The
    // last has a proper list in which no entry is usable: one lacks a name, one is a number and
    // one has a number for its name.
    const std::vector<std::string> documents = {
        "",
        "not json",
        "{\"armatures\": [",
        "[1, 2]",
        "{}",
        "{\"armatures\": 5}",
        "{\"armatures\": [{\"bones\": []}, 7, {\"name\": 3}]}",
    };
    for (const std::string& text : documents) {
        // A new capture for each text keeps a message logged for an earlier one from satisfying
        // the check.
        testing_support::LogCapture log;
        ArmatureFile file;
        EXPECT_FALSE(ArmatureReader::readString(text, "broken.ExportJson", &file)) << text;
        EXPECT_TRUE(file.armatures.empty()) << text;
        EXPECT_TRUE(log.contains("ArmatureReader: broken.ExportJson")) << text;
    }
}

// Pastes both arguments in unquoted, so each must already be a JSON array. For example, "[]" for
// the bones gives an armature "a" with no bones and no movements.
std::string armature(const std::string& bones, const std::string& movements = "[]")
{
    return "{\"armatures\": [{\"name\": \"a\", \"bones\": " + bones + ", \"movements\": " + movements + "}]}";
}

// A bad entry is logged and left out or read at its default; the rest of the file is kept.
TEST(ArmatureReader, BadEntriesAreLoggedAndLeftOut)
{
    // The tip has exactly one display, so 0 is the only index a key may show.
    std::string twoBones =
        "[{\"name\": \"root\"}, {\"name\": \"tip\", \"parent\": \"root\", \"displays\": "
        "[{\"image\": \"x.png\"}]}]";
    // One bad document, a piece of the message it must log, and a check of what was kept. The
    // check runs only after the read gave true and exactly one armature.
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
        std::function<void(ArmatureData*)> check;
    };
    const std::vector<Case> cases = {
        {"bone without a name", armature("[{\"position\": [1, 2]}, {\"name\": \"b\"}]"), "a bone without a name",
         [](ArmatureData* a) { EXPECT_EQ(a->getBoneDatas().size(), 1u); }},
        {"second bone of a name", armature("[{\"name\": \"b\", \"z\": 1}, {\"name\": \"b\", \"z\": 2}]"),
         "a second bone named b", [](ArmatureData* a) { EXPECT_EQ(a->getBoneData("b")->getZOrder(), 1); }},
        {"missing parent", armature("[{\"name\": \"b\", \"parent\": \"nobody\"}]"), "parent nobody is not a bone",
         [](ArmatureData* a) { EXPECT_EQ(a->getBoneData("b")->getParentName(), ""); }},
        {"circle of parents", armature("[{\"name\": \"p\", \"parent\": \"q\"}, {\"name\": \"q\", \"parent\": \"p\"}]"),
         "is its own ancestor",
         [](ArmatureData* a) {
             // Cutting either link breaks the circle, so the test accepts both results. What
             // matters is that a walk up the parents ends.
             EXPECT_TRUE(a->getBoneData("p")->getParentName().empty() || a->getBoneData("q")->getParentName().empty());
         }},
        {"values of the wrong type",
         armature("[{\"name\": \"b\", \"position\": \"x\", \"scale\": [1], \"rotation\": null, \"z\": 1.5}]"),
         "\"position\" is not [x, y]",
         [](ArmatureData* a) {
             EXPECT_EQ(a->getBoneData("b")->getSetup(), engine::armature::BoneTransform());
             // The 1.5 is refused, not rounded or cut to 1, so z stays at its default 0.
             EXPECT_EQ(a->getBoneData("b")->getZOrder(), 0);
         }},
        {"display index past the displays",
         armature("[{\"name\": \"b\", \"display\": 1, \"displays\": [{\"image\": \"x.png\"}]}]"),
         "\"display\" 1 is past its 1 displays",
         [](ArmatureData* a) { EXPECT_EQ(a->getBoneData("b")->getDisplayIndex(), -1); }},
        {"display without a picture",
         armature("[{\"name\": \"b\", \"displays\": [{\"z\": 1}, {\"image\": \"y.png\"}]}]"),
         "a display has no \"image\"",
         [](ArmatureData* a) {
             // Dropping the entry without a picture moves the later ones down: y.png was second in
             // the file and is now display 0.
             ASSERT_EQ(a->getBoneData("b")->getDisplays().size(), 1u);
             EXPECT_EQ(a->getBoneData("b")->getDisplays()[0].image, "y.png");
         }},
        {"bad colour", armature("[{\"name\": \"b\", \"displays\": [{\"image\": \"x.png\", \"color\": [300, 0, 0]}]}]"),
         "\"color\" is not",
         [](ArmatureData* a) { EXPECT_FALSE(a->getBoneData("b")->getDisplays()[0].skin.useColor); }},
        {"keys out of order",
         armature(twoBones,
                  "[{\"name\": \"m\", \"tracks\": [{\"bone\": \"tip\", \"keys\": [{\"frame\": 5}, "
                  "{\"frame\": 3}, {\"frame\": 5}, {\"frame\": 9, \"rotation\": 4}]}]}]"),
         "key at frame 3 is not after frame 5",
         [](ArmatureData* a) {
             // Frames must rise strictly. After 5 is kept, 3 is earlier and the second 5 is equal,
             // so both go; 9 is kept, which leaves two keys.
             const auto& keys = a->getMovementData("m")->getTrack("tip")->keys;
             ASSERT_EQ(keys.size(), 2u);
             EXPECT_EQ(keys[1].frame, 9);
             // With no "duration" the length is the last kept key's frame. A stated duration wins
             // even when it is too short, as a later case expects with 4 against a last key at 8.
             EXPECT_EQ(a->getMovementData("m")->getDuration(), 9);
         }},
        {"track of a missing bone",
         armature(twoBones, "[{\"name\": \"m\", \"tracks\": [{\"bone\": \"ghost\", \"keys\": [{\"frame\": 0}]}]}]"),
         "track of ghost, which is not a bone",
         [](ArmatureData* a) { EXPECT_TRUE(a->getMovementData("m")->getTracks().empty()); }},
        {"key showing a display the bone lacks",
         armature(twoBones,
                  "[{\"name\": \"m\", \"tracks\": [{\"bone\": \"tip\", \"keys\": [{\"frame\": 0, "
                  "\"display\": 4}]}]}]"),
         "shows display 4 of 1",
         [](ArmatureData* a) {
             // Only the bad value is replaced; the key itself stays in the track.
             EXPECT_EQ(a->getMovementData("m")->getTrack("tip")->keys[0].display, KeyFrame::kKeepDisplay);
         }},
        {"unknown easing",
         armature(twoBones,
                  "[{\"name\": \"m\", \"tracks\": [{\"bone\": \"tip\", \"keys\": [{\"frame\": 0, "
                  "\"easing\": \"wobble\"}]}]}]"),
         "\"easing\" is not an easing",
         [](ArmatureData* a) {
             EXPECT_EQ(a->getMovementData("m")->getTrack("tip")->keys[0].easing, TweenEasing::Linear);
         }},
        {"duration before the last key",
         armature(twoBones,
                  "[{\"name\": \"m\", \"duration\": 4, \"tracks\": [{\"bone\": \"tip\", \"keys\": "
                  "[{\"frame\": 0}, {\"frame\": 8}]}]}]"),
         "\"duration\" 4 is before its last key at 8",
         [](ArmatureData* a) { EXPECT_EQ(a->getMovementData("m")->getDuration(), 4); }},
        {"second movement of a name",
         armature(twoBones, "[{\"name\": \"m\", \"loop\": true}, {\"name\": \"m\"}, {\"loop\": true}]"),
         "a second movement named m",
         [](ArmatureData* a) {
             // The repeated name and the nameless entry are both dropped. The loop flag shows that
             // the first "m" won, since the second does not set it.
             EXPECT_EQ(a->getMovementDatas().size(), 1u);
             EXPECT_TRUE(a->getMovementData("m")->isLoop());
         }},
        {"too many bones",
         [] {
             std::string bones = "[";
             // Goes three past the limit, so the last three bones must be dropped. The message and
             // the count below spell out 512, so changing kMaxBones means changing both.
             for (int i = 0; i < ArmatureReader::kMaxBones + 3; ++i) {
                 bones += (i ? ", " : "") + std::string("{\"name\": \"b") + std::to_string(i) + "\"}";
             }
             return armature(bones + "]");
         }(),
         "more than 512 bones", [](ArmatureData* a) { EXPECT_EQ(a->getBoneDatas().size(), 512u); }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure in this pass, including those raised inside its
        // check.
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        ArmatureFile file;
        // A failed ASSERT here ends the whole test and the remaining cases do not run, while one
        // inside a check only leaves that lambda.
        ASSERT_TRUE(ArmatureReader::readString(c.text, "bad.ExportJson", &file));
        ASSERT_EQ(file.armatures.size(), 1u);
        EXPECT_TRUE(log.contains(c.logged));
        c.check(file.armatures.at(0));
    }
}

} // namespace
