/*
 * Runs SkeletonReader over the doll's files, whose values are checked one by one, and over short
 * inline JSON texts. Two levels of failure are pinned down: a document with a wrong version, bone
 * or slot gives null, while a bad attachment or timeline is logged and dropped and the rest still
 * loads. The atlases get a loader that returns no texture, so only sizes and UVs matter. Where
 * messages are checked, the LogCapture is created before the read, since it is searched
 * afterwards. Attachments are looked up by slot index plus name, then static_cast to the type the
 * JSON gave them.
 */
#include "skeleton/SkeletonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixture.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/WeightedMeshAttachment.h"

namespace {

using namespace engine::skeleton;
using skeleton_test::joined;
using testing_support::LogCapture;

// One 8 x 8 page with one region "r" covering it.
Atlas* tinyAtlas()
{
    // The region starts at 0,0 and is as large as the page, so picture UVs and page UVs are the
    // same here.
    return Atlas::createWithText("salon-atlas 1\npage p.png size=8x8\nregion r at=0,0 size=8x8\n", "",
                                 [](const std::string&) { return static_cast<engine::Texture2D*>(nullptr); });
}

// Builds a new atlas for each call, so cases share nothing. The reader is gone when this returns;
// callers go on using the data without it.
SkeletonData* readTiny(const std::string& json)
{
    SkeletonReader reader(tinyAtlas());
    return reader.readText(json, "tiny");
}

// A skeleton with bone "b", slot "s" on it and, in the default skin, the attachment given.
std::string withAttachment(const std::string& attachment)
{
    // The text lands inside a JSON array, so a caller may pass several attachments separated by
    // commas. Slot "s" is the only slot, which is why the tests can look attachments up with slot
    // index 0.
    return R"({"salonSkeleton": 1, "bones": [{"name": "b"}, {"name": "c", "parent": "b"}],
               "slots": [{"name": "s", "bone": "b"}],
               "skins": [{"name": "default", "attachments": [)" +
           attachment + "]}]}";
}

// A skeleton with bone "b", slot "s" and one animation "a" made of the given members.
std::string withAnimation(const std::string& members)
{
    // The members follow a comma, so they must not be empty: a trailing comma would make the whole
    // document invalid JSON.
    return R"({"salonSkeleton": 1, "bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}],
               "animations": [{"name": "a", )" +
           members + "}]}";
}

TEST(SkeletonReader, ReadsTheDoll)
{
    LogCapture logs;
    SkeletonData* data = skeleton_test::readDoll();
    // Streaming the captured lines shows the reader's own reason when the read fails.
    ASSERT_NE(data, nullptr) << joined(logs);

    const auto& bones = data->getBones();
    ASSERT_EQ(bones.size(), 5u);
    EXPECT_EQ(bones[0].name, "root");
    // Parents are indices into the bone list, and -1 marks a bone without one.
    EXPECT_EQ(bones[0].parent, -1);
    const BoneData* arm = data->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent, data->findBoneIndex("body"));
    EXPECT_FLOAT_EQ(arm->x, 10.0f);
    EXPECT_FLOAT_EQ(arm->y, 26.0f);
    EXPECT_FLOAT_EQ(arm->rotation, 30.0f);
    EXPECT_FLOAT_EQ(arm->scaleX, 1.0f);
    EXPECT_TRUE(arm->inheritRotation);

    const char* drawOrder[] = {"tail", "body", "head", "hat", "arm", "hitbox"};
    // The size is asserted, not just expected, because the loop below indexes six slots.
    ASSERT_EQ(data->getSlots().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data->getSlots()[i].name, drawOrder[i]);
    // The slot stores only a key. Which attachment it stands for depends on the skin, as the "hat"
    // lookups below show.
    EXPECT_EQ(data->findSlot("hat")->attachmentName, "hat");
    EXPECT_EQ(data->findSlot("hat")->bone, data->findBoneIndex("head"));

    ASSERT_EQ(data->getSkinCount(), 3u);
    Skin* defaults = data->getDefaultSkin();
    ASSERT_NE(defaults, nullptr);
    // One fewer than the slots: the hat has no attachment in the default skin, only in skins "1"
    // and "2".
    EXPECT_EQ(defaults->getAttachmentCount(), 5u);
    struct Kind {
        const char* slot;
        AttachmentType type;
    };
    // In the doll these attachments bear the name of their slot, so one string serves for both
    // halves of the lookup.
    for (const Kind& k : {Kind{"body", AttachmentType::Region}, Kind{"arm", AttachmentType::Mesh},
                          Kind{"tail", AttachmentType::WeightedMesh}, Kind{"hitbox", AttachmentType::BoundingBox}}) {
        Attachment* attachment = defaults->getAttachment(data->findSlotIndex(k.slot), k.slot);
        ASSERT_NE(attachment, nullptr) << k.slot;
        // Other tests static_cast these attachments without looking at the type, so they rely on
        // this check.
        EXPECT_EQ(attachment->getType(), k.type) << k.slot;
        EXPECT_EQ(attachment->getSkin(), defaults);
    }
    auto* redHat =
        static_cast<RegionAttachment*>(data->findSkin("1")->getAttachment(data->findSlotIndex("hat"), "hat"));
    // A static_cast of null stays null, so checking after the cast is enough.
    ASSERT_NE(redHat, nullptr);
    // Key and picture differ: the attachment is called "hat" but draws the region "hat_red", which
    // lets another skin put a different picture under the same key.
    EXPECT_EQ(redHat->getPath(), "hat_red");
    EXPECT_NE(data->findSkin("2")->getAttachment(data->findSlotIndex("hat"), "cap"), nullptr);

    ASSERT_EQ(data->getAnimationCount(), 2u);
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->getDuration(), 1.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->getDuration(), 0.8f);
    EXPECT_EQ(data->findAnimation("wave")->getTimelines().size(), 5u);
    EXPECT_EQ(data->findAnimation("run"), nullptr);
}

TEST(SkeletonReader, PlacesAttachmentsOnTheirRegions)
{
    SkeletonData* data = skeleton_test::readDoll();
    ASSERT_NE(data, nullptr);
    Skin* defaults = data->getDefaultSkin();

    // The trimmed hat: 16 x 10 of a 20 x 12 picture, two pixels in from the left, centred at (0, 22).
    auto* hat = static_cast<RegionAttachment*>(data->findSkin("1")->getAttachment(data->findSlotIndex("hat"), "hat"));
    // Width and height are those of the untrimmed picture; only the corners below shrink to the
    // trimmed part.
    EXPECT_FLOAT_EQ(hat->getWidth(), 20.0f);
    EXPECT_FLOAT_EQ(hat->getHeight(), 12.0f);
    // Corners run bottom-left, top-left, top-right, bottom-right as x, y pairs. The full picture
    // spans x -10 to 10 and y 16 to 28; taking 2 off each side leaves x -8 to 8, and taking 2 off
    // the top leaves y 16 to 26.
    const float hatCorners[8] = {-8, 16, -8, 26, 8, 26, 8, 16};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(hat->getOffsets()[i], hatCorners[i]) << i;

    // The head is stored turned: its upright bottom-left corner is the page area's top-left.
    auto* head = static_cast<RegionAttachment*>(defaults->getAttachment(data->findSlotIndex("head"), "head"));
    // Same corner order as the offsets, with v growing downwards. An unturned region would start
    // at the page area's bottom-left; here each corner has moved on by a quarter turn clockwise.
    const float headUVs[8] = {0.375f, 0.0f, 0.625f, 0.0f, 0.625f, 0.3125f, 0.375f, 0.3125f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(head->getRenderUVs()[i], headUVs[i]) << i;
    EXPECT_TRUE(head->isRegionRotated());

    // Mesh UVs move into the arm's page area (u 0.625-0.875, v 0-0.09375).
    auto* arm = static_cast<MeshAttachment*>(defaults->getAttachment(data->findSlotIndex("arm"), "arm"));
    ASSERT_EQ(arm->getVertexCount(), 6u);
    // UVs are flat u, v pairs, so indices 4 and 5 belong to vertex 2: halfway across the area
    // (0.625 + 0.125) and at its top edge. Index 1 is the v of vertex 0, at the bottom edge.
    EXPECT_FLOAT_EQ(arm->getUVs()[4], 0.75f);
    EXPECT_FLOAT_EQ(arm->getUVs()[5], 0.0f);
    EXPECT_FLOAT_EQ(arm->getUVs()[1], 0.09375f);
    EXPECT_EQ(arm->getRenderUVs(), arm->getUVs());
    // Twelve indices are four triangles, just what a six-cornered outline without inner vertices
    // takes.
    EXPECT_EQ(arm->getTriangles().size(), 12u);
    EXPECT_EQ(arm->getHullLength(), 6);

    auto* tail = static_cast<WeightedMeshAttachment*>(defaults->getAttachment(data->findSlotIndex("tail"), "tail"));
    EXPECT_EQ(tail->getWeightCounts(), (std::vector<int>{1, 1, 1, 2}));
    // The weights are one flat list, cut up by the counts: 1 + 1 + 1 + 2 = 5. Vertex 3 therefore
    // starts at index 1 + 1 + 1 = 3, and its first entry is the one checked next.
    ASSERT_EQ(tail->getWeights().size(), 5u);
    EXPECT_EQ(tail->getWeights()[3].bone, data->findBoneIndex("tail"));
    EXPECT_FLOAT_EQ(tail->getWeights()[3].weight, 0.7f);
}

TEST(SkeletonReader, TurnedRegionsMapMeshUVsByAQuarterTurn)
{
    // A 2 x 4 picture stored turned in a 4 x 2 page: its top-left corner lands on the page's top-right.
    Atlas* atlas = Atlas::createWithText("salon-atlas 1\npage p.png size=4x2\nregion r at=0,0 size=2x4 turned\n", "",
                                         [](const std::string&) { return static_cast<engine::Texture2D*>(nullptr); });
    // The region's size is given upright (2x4), though it covers 4x2 on the page.
    SkeletonReader reader(atlas);
    SkeletonData* data = reader.readText(R"({"salonSkeleton": 1, "bones": [{"name": "b"}],
        "slots": [{"name": "s", "bone": "b"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "m", "type": "mesh", "image": "r",
          "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "vertices": [0, 4, 2, 4, 2, 0, 0, 0], "triangles": [0, 1, 2]}]}]})");
    ASSERT_NE(data, nullptr);
    auto* mesh = static_cast<MeshAttachment*>(data->getDefaultSkin()->getAttachment(0, "m"));
    ASSERT_NE(mesh, nullptr);
    // Each pair (u, v) becomes (1 - v, u): (0, 0) goes to (1, 0), (1, 0) to (1, 1), (1, 1) to (0,
    // 1) and (0, 1) to (0, 0). These are whole numbers, so the vectors can be compared exactly.
    const std::vector<float> expected = {1, 0, 1, 1, 0, 1, 0, 0};
    EXPECT_EQ(mesh->getUVs(), expected);
}

TEST(SkeletonReader, ScaleMultipliesPositionsAndSizes)
{
    SkeletonData* data = skeleton_test::readDoll(2.0f);
    ASSERT_NE(data, nullptr);
    // The head is 32 above its parent at scale 1, so 64 here; likewise the arm's length goes from
    // 16 to 32.
    EXPECT_FLOAT_EQ(data->findBone("head")->y, 64.0f);
    EXPECT_FLOAT_EQ(data->findBone("arm")->length, 32.0f);
    // Rotations and scales are not distances.
    EXPECT_FLOAT_EQ(data->findBone("arm")->rotation, 30.0f);
    auto* hat = static_cast<RegionAttachment*>(data->findSkin("1")->getAttachment(data->findSlotIndex("hat"), "hat"));
    // The hat's 20 becomes 40 and its centre height 22 becomes 44, so attachments scale along with
    // the bones.
    EXPECT_FLOAT_EQ(hat->getWidth(), 40.0f);
    EXPECT_FLOAT_EQ(hat->getY(), 44.0f);
    auto* arm = static_cast<MeshAttachment*>(data->getDefaultSkin()->getAttachment(data->findSlotIndex("arm"), "arm"));
    // Index 8 is the x of vertex 4, as vertices are flat x, y pairs.
    EXPECT_FLOAT_EQ(arm->getVertices()[8], 32.0f);
}

TEST(SkeletonReader, RefusesDocumentsWhoseBonesOrSlotsDoNotFit)
{
    // The second member is a part of the expected message, not the whole line.
    struct Case {
        const char* json;
        const char* logged;
    };
    // The version must be the number 1, so both 2 and the string "1" are refused. A parent must be
    // listed before its child: "b" does exist in that case, but too late. Duplicate names are
    // refused as well, since names are what slots and parents refer to.
    const Case cases[] = {
        {"not json at all", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"bones": []})", "has no \"salonSkeleton\": 1"},
        {R"({"salonSkeleton": 2})", "has no \"salonSkeleton\": 1"},
        {R"({"salonSkeleton": "1"})", "has no \"salonSkeleton\": 1"},
        {R"({"salonSkeleton": 1, "bones": [{"parent": "x"}]})", "a bone has no name"},
        {R"({"salonSkeleton": 1, "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "parent b is not listed before it"},
        {R"({"salonSkeleton": 1, "bones": [{"name": "a"}, {"name": "a"}]})", "bone a is given twice"},
        {R"({"salonSkeleton": 1, "bones": [{"name": "a"}], "slots": [{"name": "s"}]})", "needs a name and a bone"},
        {R"({"salonSkeleton": 1, "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
         "slot s: no bone named z"},
        {R"({"salonSkeleton": 1, "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"},
             {"name": "s", "bone": "a"}]})",
         "slot s is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A capture per case, so a message from an earlier case cannot satisfy a later one.
        LogCapture logs;
        EXPECT_EQ(readTiny(c.json), nullptr);
        EXPECT_TRUE(logs.contains(c.logged)) << joined(logs);
    }
}

TEST(SkeletonReader, LeavesOutAttachmentsThatDoNotFit)
{
    struct Case {
        const char* attachment;
        const char* logged;
    };
    // The mesh cases have three vertices (six uv numbers) unless the uvs themselves are at fault.
    // Index 3 is then one past the last valid index, two indices are not a triangle, and two
    // weight lists leave one vertex without any.
    const Case cases[] = {
        {R"({"slot": "s", "name": "x", "image": "missing"})", "no atlas region named missing"},
        {R"({"slot": "nope", "name": "x", "image": "r"})", "no slot named nope"},
        {R"({"slot": "s", "image": "r"})", "needs a slot and a name"},
        {R"({"slot": "s", "name": "x", "type": "sprite", "image": "r"})", "unknown type sprite"},
        {R"({"slot": "s", "name": "x", "type": "mesh", "image": "r", "uvs": [0, 0, 1], "vertices": [0, 0, 1],
             "triangles": []})",
         "pairs of uvs"},
        {R"({"slot": "s", "name": "x", "type": "mesh", "image": "r", "uvs": [0, 0, 1, 1, 0, 1],
             "vertices": [0, 0, 1, 1], "triangles": [0, 1, 2]})",
         "as many vertices as uvs"},
        {R"({"slot": "s", "name": "x", "type": "mesh", "image": "r", "uvs": [0, 0, 1, 1, 0, 1],
             "vertices": [0, 0, 1, 1, 0, 1], "triangles": [0, 1, 3]})",
         "a triangle index is not a vertex"},
        {R"({"slot": "s", "name": "x", "type": "mesh", "image": "r", "uvs": [0, 0, 1, 1, 0, 1],
             "vertices": [0, 0, 1, 1, 0, 1], "triangles": [0, 1]})",
         "whole triples"},
        {R"({"slot": "s", "name": "x", "type": "weightedMesh", "image": "r", "uvs": [0, 0, 1, 1, 0, 1],
             "triangles": [0, 1, 2], "weights": [[], []]})",
         "one weight list per vertex"},
        {R"({"slot": "s", "name": "x", "type": "weightedMesh", "image": "r", "uvs": [0, 0, 1, 1, 0, 1],
             "triangles": [0, 1, 2], "weights": [[], [], [{"bone": "q", "position": [0, 0]}]]})",
         "a known bone and a position"},
        {R"({"slot": "s", "name": "x", "type": "boundingBox", "vertices": [0, 0, 1]})", "pairs of vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        LogCapture logs;
        // A good attachment beside the broken one still loads.
        SkeletonData* data =
            readTiny(withAttachment(std::string(c.attachment) + R"(, {"slot": "s", "name": "good", "image": "r"})"));
        // Unlike a bad bone or slot, a bad attachment does not cost the document.
        ASSERT_NE(data, nullptr) << joined(logs);
        EXPECT_TRUE(logs.contains(c.logged)) << joined(logs);
        EXPECT_EQ(data->getDefaultSkin()->getAttachment(0, "x"), nullptr);
        // The good one is listed after the broken one, so this also shows that reading goes on
        // past the error.
        EXPECT_NE(data->getDefaultSkin()->getAttachment(0, "good"), nullptr);
    }
}

TEST(SkeletonReader, WithoutAnAtlasTexturedAttachmentsAreLeftOut)
{
    LogCapture logs;
    // A null atlas is allowed. The bounding box needs no picture and still loads; the region fails
    // with the same message as an unknown region name.
    SkeletonReader reader(nullptr);
    SkeletonData* data = reader.readText(withAttachment(
        R"({"slot": "s", "name": "x", "image": "r"}, {"slot": "s", "name": "box", "type": "boundingBox",
            "vertices": [0, 0, 4, 0, 4, 4]})"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getDefaultSkin()->getAttachment(0, "x"), nullptr);
    EXPECT_NE(data->getDefaultSkin()->getAttachment(0, "box"), nullptr);
    EXPECT_TRUE(logs.contains("no atlas region named r"));
}

TEST(SkeletonReader, LeavesOutTimelinesThatDoNotFit)
{
    struct Case {
        const char* members;
        const char* logged;
    };
    // Among these, a position value must be more than a single number, a colour must be in
    // RRGGBBAA form, and a draw order may name a slot only once.
    const Case cases[] = {
        {R"("bones": [{"bone": "ghost", "rotation": [{"time": 0, "value": 1}]}])", "no bone named ghost"},
        {R"("slots": [{"slot": "ghost", "color": [{"time": 0, "value": "ffffffff"}]}])", "no slot named ghost"},
        {R"("bones": [{"bone": "b", "rotation": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}])",
         "no time in order"},
        {R"("bones": [{"bone": "b", "position": [{"time": 0, "value": 3}]}])", "no value"},
        {R"("slots": [{"slot": "s", "color": [{"time": 0, "value": "red"}]}])", "no RRGGBBAA value"},
        {R"("slots": [{"slot": "s", "attachment": [{"time": 0, "value": 4}]}])", "no name"},
        {R"("drawOrder": [{"time": 0, "order": ["s", "s"]}])", "one slot twice"},
        {R"("drawOrder": [{"order": []}])", "draw-order key has no time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        LogCapture logs;
        SkeletonData* data = readTiny(withAnimation(c.members));
        ASSERT_NE(data, nullptr) << joined(logs);
        EXPECT_TRUE(logs.contains(c.logged)) << joined(logs);
        ASSERT_NE(data->findAnimation("a"), nullptr);
        // The animation stays, but the whole timeline goes and not just the bad key: with times 1
        // and 0.5, the key at 1 is lost too.
        EXPECT_TRUE(data->findAnimation("a")->getTimelines().empty());
    }
}

TEST(SkeletonReader, MissingFileIsLoggedAndNull)
{
    LogCapture logs;
    SkeletonReader reader(nullptr);
    EXPECT_EQ(reader.readFile(skeleton_test::dataPath("no-such.json")), nullptr);
    // The message has to carry the file name, or a failed load could not be traced to its file.
    EXPECT_TRUE(logs.contains("no-such.json")) << joined(logs);
}

} // namespace
