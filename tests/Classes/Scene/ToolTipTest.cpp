// Every painting tool of the studios acts at the tip its picture draws: held as a child holds it, its drawn
// tip carried across its zone, the paint (or the erasure) lands under that tip, not under the finger. The
// tips are read off the pack's drawings (a fraction of the picture in the hand, y up).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "Classes/Scene/SharedScreensStage.h"
#include "Classes/Scene/StudioScreenTest.h"
#include "Classes/Scene/ToolTipStrokes.h"
#include "Component/controller/SceneEnter.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolScrollControl.h"
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"
#include "Component/smearnode/SmearBone.h"
#include "Component/smearnode/SmearNode.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/CakeScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/NailScene.h"
#include "depends/component/data/GameData.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"
#include "rewards/GiftCenterProgressView.h"

namespace {

using engine::Vec2;

// The zone a case's tip is carried over: a zig-zag over a rectangle placed from a bone's world place (no
// rows: once there and back along its middle, so that paint landing beside the tip misses the part).
struct Zone {
    float dx, dy, w, h;
    int rows;
};

std::vector<Vec2> zigzag(const engine::Rect& rect, int rows)
{
    std::vector<Vec2> points;
    for (int r = 0; r <= rows; ++r) {
        const float y = rows ? rect.getMinY() + rect.size.height * r / rows : rect.getMidY();
        points.push_back(Vec2(r % 2 ? rect.getMaxX() : rect.getMinX(), y));
        points.push_back(Vec2(r % 2 ? rect.getMinX() : rect.getMaxX(), y));
    }
    return points;
}

// Paint or erasure under the drawn tip: most of what changed lies along the tip's path.
// `reach`: the brush's half width on the screen and a little more.
void expectUnderTheTip(const char* name, engine::RenderTexture* canvas, const engine::Mat4& toWorld,
                       engine::Image* before, engine::Image* after, const studio_test::TipStroke& stroke,
                       float reach = 40)
{
    ASSERT_NE(before, nullptr) << name;
    ASSERT_NE(after, nullptr) << name;
    const studio_test::Changes tip = studio_test::changesAlong(canvas, toWorld, before, after, stroke.tip, reach);
    Vec2 tipMean, fingerMean;
    for (const Vec2& p : stroke.tip) tipMean += p * (1.0f / stroke.tip.size());
    for (const Vec2& p : stroke.finger) fingerMean += p * (1.0f / stroke.finger.size());
    const std::string where = std::string(name) + ": changed " + std::to_string(tip.changed) + " pixels around (" +
                              std::to_string(tip.centre().x) + ", " + std::to_string(tip.centre().y) +
                              "), the drawn tip went around (" + std::to_string(tipMean.x) + ", " +
                              std::to_string(tipMean.y) + "), the finger around (" + std::to_string(fingerMean.x) +
                              ", " + std::to_string(fingerMean.y) + ")";
    EXPECT_GT(tip.changed, 100) << where;
    EXPECT_GE(tip.nearPath, tip.changed * 9 / 10) << where;
}

// A broad brush a little beside the tip still paints near its path: the picture right under the tip shows,
// most of it. `whole`: the canvas with all its picture drawn.
void expectShownRightUnderTheTip(const char* name, engine::RenderTexture* canvas, const engine::Mat4& toWorld,
                                 engine::Image* before, engine::Image* after, engine::Image* whole,
                                 const studio_test::TipStroke& stroke, float under)
{
    ASSERT_NE(whole, nullptr) << name;
    const studio_test::Changes there = studio_test::changesAlong(canvas, toWorld, before, whole, stroke.tip, under);
    const studio_test::Changes shown = studio_test::changesAlong(canvas, toWorld, after, whole, stroke.tip, under);
    EXPECT_GT(there.nearPath, 50) << name << ": the picture under the tip's path";
    EXPECT_LE(shown.nearPath, there.nearPath / 6)
        << name << ": of " << there.nearPath << " pixels of the picture right under the tip, " << shown.nearPath
        << " were left unpainted";
}

// ---- The makeup studio over the generated pack.

class MakeUpToolTipTest : public studio_test::PackStudioTest<MakeUpScene> {
protected:
    void SetUp() override
    {
        PackStudioTest::SetUp();
        if (IsSkipped()) return;
        RVAudioUtil::getInstance()->resetVoiceMark();
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        for (const char* tip : {"kFirstBrowTip", "kFirstEyelineTip", "kFirstEyeshadowTip"})
            settings->setBoolForKey(tip, false);
        srand48(1);
    }

    Vec2 boneAt(const std::string& name)
    {
        engine::armature::Armature* model = _studio->getModel();
        return model->convertToWorldSpace(model->getBone(name)->getPositionInArmature());
    }

    engine::Mat4 toWorld(const std::string& bone)
    {
        return _studio->getModel()->getBone(bone)->getDisplayNodeToWorldTransform();
    }

    SmearBone* canvasOf(const std::string& bone)
    {
        engine::armature::Bone* found = _studio->getModel()->getBone(bone);
        return found ? dynamic_cast<SmearBone*>(found->getDisplayRenderNode()) : nullptr;
    }

    studio_test::TipStroke strokeOver(Tool* tool, const Vec2& tip, const std::string& bone, const Zone& zone)
    {
        const Vec2 at = boneAt(bone);
        return studio_test::strokeWithDrawnTip(
            stage(), _clock, tool, tip,
            zigzag(engine::Rect(at.x + zone.dx, at.y + zone.dy, zone.w, zone.h), zone.rows));
    }
};

struct MakeUpTip {
    const char* name;
    int page, slot;
    Vec2 tip; // on the tool's picture in the hand
    const char* bone;
    Zone zone;
    float reach; // half the brush on the screen, and some
};

// The tips as the pictures draw them: the pencils' leads, the brushes' and wands' heads, the lipstick's bullet.
const MakeUpTip kMakeUpTips[] = {
    {"brow pencil", 2, 1, {0.5f, 0.94f}, "brow_1", {-150, -12, 300, 24, 2}, 24},
    {"eyeliner", 3, 1, {0.5f, 0.94f}, "eyeliner_1", {-140, -10, 280, 40, 4}, 24},
    {"eye shadow brush", 4, 1, {0.5f, 0.88f}, "eye_shadow_1", {-140, -10, 280, 40, 4}, 36},
    {"glitter eye shadow brush", 4, 2, {0.5f, 0.88f}, "eye_shadow_1", {-140, -10, 280, 40, 4}, 36},
    {"blusher brush", 7, 1, {0.5f, 0.82f}, "blusher_1", {-160, -20, 320, 40, 2}, 46},
    {"lip gloss wand", 8, 1, {0.5f, 0.86f}, "lip_1", {15, 12, 105, 24, 0}, 24},
    {"lipstick", 9, 1, {0.5f, 0.9f}, "lip_1", {15, 12, 105, 24, 0}, 24},
    // The mascaras and the glitter mascara: the top of the tube.
    {"mascara 1", 6, 2, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 2", 6, 3, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 3", 6, 4, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 4", 6, 5, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 5", 6, 6, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 6", 6, 7, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 7", 6, 8, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"mascara 8", 6, 9, {0.5f, 0.94f}, "eyelid_1", {-140, 6, 280, 20, 0}, 24},
    {"glitter mascara", 6, 10, {0.5f, 0.94f}, "bling_eyelash_1", {-140, 6, 280, 20, 0}, 24},
};

// One case a tool, each in a studio of its own: the table played in one studio took half a minute.
class MakeUpPaintingTipTest : public MakeUpToolTipTest, public ::testing::WithParamInterface<MakeUpTip> {};

void PrintTo(const MakeUpTip& tip, std::ostream* out) { *out << tip.name; }

TEST_P(MakeUpPaintingTipTest, EachPaintingToolPaintsUnderItsDrawnTip)
{
    ASSERT_NE(open(), nullptr);
    const MakeUpTip& c = GetParam();
    turnTo(c.page);
    Tool* tool = pages()->getTool(c.page, c.slot);
    ASSERT_NE(tool, nullptr) << c.name;
    SmearBone* canvas = canvasOf(c.bone);
    ASSERT_NE(canvas, nullptr) << c.bone;
    // A bare feature, so that whatever the stroke paints shows.
    canvas->clearSelf();
    engine::Image* before = studio_test::canvasPixels(canvas);
    const studio_test::TipStroke stroke = strokeOver(tool, c.tip, c.bone, c.zone);
    engine::Image* after = studio_test::canvasPixels(canvas);
    expectUnderTheTip(c.name, canvas, toWorld(c.bone), before, after, stroke, c.reach);
    canvas->drawSelf();
    engine::Image* whole = studio_test::canvasPixels(canvas);
    expectShownRightUnderTheTip(c.name, canvas, toWorld(c.bone), before, after, whole, stroke, c.reach / 3);
    for (engine::Image* image : {before, after, whole})
        if (image) image->release();
}

INSTANTIATE_TEST_SUITE_P(Tools, MakeUpPaintingTipTest, ::testing::ValuesIn(kMakeUpTips),
                         [](const ::testing::TestParamInfo<MakeUpTip>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// What a placing tool has put on the face, where the child sees each thing: the foam's bubbles, the eye masks
// lying on the eyes.
std::map<engine::Node*, Vec2> bubblesOn(Tool* foam)
{
    std::map<engine::Node*, Vec2> shown;
    auto* maker = foam ? dynamic_cast<Logic_3*>(foam->getLogic()) : nullptr;
    if (!maker) return shown;
    for (engine::Node* bubble : maker->getResults())
        if (engine::Node* parent = bubble->getParent()) shown[bubble] = parent->convertToWorldSpace(bubble->getPosition());
    return shown;
}

// The things of `from` that `to` lacks, where they were.
std::vector<Vec2> missingFrom(const std::map<engine::Node*, Vec2>& from, const std::map<engine::Node*, Vec2>& to)
{
    std::vector<Vec2> places;
    for (const auto& [node, place] : from)
        if (!to.count(node)) places.push_back(place);
    return places;
}

// Things put on (or taken off) under the drawn tip: at least `least` of them, most within `reach` of its path.
void expectPlacedUnderTheTip(const char* name, const std::vector<Vec2>& places, const studio_test::TipStroke& stroke,
                             float reach, size_t least)
{
    size_t near = 0;
    Vec2 sum, tipMean;
    for (const Vec2& p : places) {
        near += studio_test::distanceToPath(p, stroke.tip) <= reach;
        sum += p;
    }
    for (const Vec2& p : stroke.tip) tipMean += p * (1.0f / stroke.tip.size());
    const Vec2 centre = places.empty() ? Vec2() : sum * (1.0f / places.size());
    const std::string where = std::string(name) + ": " + std::to_string(places.size()) + " around (" +
                              std::to_string(centre.x) + ", " + std::to_string(centre.y) +
                              "), the drawn tip went around (" + std::to_string(tipMean.x) + ", " +
                              std::to_string(tipMean.y) + ")";
    EXPECT_GE(places.size(), least) << where;
    EXPECT_GE(near * 10, places.size() * 9) << where;
}

std::map<engine::Node*, Vec2> masksOn(engine::armature::Armature* model)
{
    std::map<engine::Node*, Vec2> shown;
    for (const char* eye : {"eye_mask_left", "eye_mask_right"}) {
        engine::armature::Bone* bone = model->getBone(eye);
        auto* mask = bone ? dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()) : nullptr;
        if (mask && mask->isVisible() && mask->getDisplayedOpacity() > 0) shown[mask] = studio_test::centreOf(mask);
    }
    return shown;
}

enum class Puts { Bubbles, Masks };

struct MakeUpPlacing {
    const char* name;
    int page, slot;
    Vec2 tip;
    const char* bone;
    Zone zone;
    float reach;
    Puts puts;
    size_t least; // things put on by the stroke, at least
};

// The foam's bubbles come out of the pump's head; a mask goes on the eye the mask in the hand is held over.
// (The lash styles go on the eyes wherever they are let go, and the lash curler only earns a praise: neither
// acts at a point.)
const MakeUpPlacing kMakeUpPlacings[] = {
    {"foam", 1, 1, {0.5f, 0.95f}, "face_zone", {-120, -60, 240, 60, 2}, 24, Puts::Bubbles, 20},
    {"eye mask", 1, 3, {0.5f, 0.5f}, "eye_mask_left", {-12, -4, 24, 8, 0}, 24, Puts::Masks, 1},
};

TEST_F(MakeUpToolTipTest, EachPlacingToolPutsItOnUnderItsDrawnTip)
{
    ASSERT_NE(open(), nullptr);
    for (const MakeUpPlacing& c : kMakeUpPlacings) {
        SCOPED_TRACE(c.name);
        turnTo(c.page);
        Tool* tool = pages()->getTool(c.page, c.slot);
        ASSERT_NE(tool, nullptr);
        const auto shown = [&] { return c.puts == Puts::Bubbles ? bubblesOn(tool) : masksOn(_studio->getModel()); };
        const std::map<engine::Node*, Vec2> before = shown();
        const studio_test::TipStroke stroke = strokeOver(tool, c.tip, c.bone, c.zone);
        expectPlacedUnderTheTip(c.name, missingFrom(shown(), before), stroke, c.reach, c.least);
    }
}

// The sponge wipes the foam under the sponge, and leaves the foam beside it.
TEST_F(MakeUpToolTipTest, TheSpongeWipesTheFoamUnderTheSponge)
{
    ASSERT_NE(open(), nullptr);
    turnTo(1);
    Tool* foam = pages()->getTool(1, 1);
    ASSERT_NE(foam, nullptr);
    // A band of foam across the face.
    const std::vector<Vec2> band = strokeOver(foam, {0.5f, 0.95f}, "face_zone", {-150, -30, 300, 0, 0}).tip;
    // The band only, not the bubbles laid on the way to it.
    std::map<engine::Node*, Vec2> laid = bubblesOn(foam);
    for (auto it = laid.begin(); it != laid.end();)
        it = studio_test::distanceToPath(it->second, band) > 8 ? laid.erase(it) : std::next(it);
    ASSERT_GT(laid.size(), 20u) << "the foam is on";
    // The sponge over the band's middle.
    const studio_test::TipStroke stroke =
        strokeOver(pages()->getTool(1, 2), {0.5f, 0.5f}, "face_zone", {-40, -22, 80, 0, 3});
    const std::map<engine::Node*, Vec2> left = bubblesOn(foam);
    // Its wipe reaches a bubble's width down and to the left of where it rubs.
    expectPlacedUnderTheTip("sponge", missingFrom(laid, left), stroke, 50, 4);
    // Under the middle of the sponge: a bubble beyond the end of its path is left to its right half.
    float end = 0;
    for (const Vec2& p : stroke.tip) end = std::max(end, p.x);
    int under = 0, leftUnder = 0;
    for (const auto& [bubble, place] : laid) {
        if (studio_test::distanceToPath(place, stroke.tip) > 12 || place.x > end - 12) continue;
        ++under;
        leftUnder += left.count(bubble) > 0;
    }
    EXPECT_GT(under, 2) << "bubbles under the sponge";
    EXPECT_LE(leftUnder * 3, under) << leftUnder << " of the " << under << " bubbles under the sponge were left";
}

// The cotton pad of the tray wipes the liner where the pad is drawn.
TEST_F(MakeUpToolTipTest, TheCottonPadWipesUnderThePad)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    const Zone lids{-140, -10, 280, 40, 4};
    strokeOver(pages()->getTool(3, 1), {0.5f, 0.94f}, "eyeliner_1", lids);
    SmearBone* canvas = canvasOf("eyeliner_1");
    ASSERT_NE(canvas, nullptr);
    engine::Image* before = studio_test::canvasPixels(canvas);
    ASSERT_GT(studio_test::paintedPixels(canvas), 100) << "the liner is on";
    const studio_test::TipStroke stroke =
        strokeOver(_studio->getRemover(), {0.5f, 0.5f}, "eyeliner_1", {-140, 0, 140, 20, 2});
    engine::Image* after = studio_test::canvasPixels(canvas);
    expectUnderTheTip("cotton pad", canvas, toWorld("eyeliner_1"), before, after, stroke);
    if (before) before->release();
    if (after) after->release();
}

// A stroke along a feature as its first item draws it, column by column through the feature's pixels, in
// one stroke; where a column of the picture is empty (between the brows, between the eyes) the finger only
// crosses.
std::vector<Vec2> alongTheFeature(engine::Image* picture, const engine::Mat4& toWorld)
{
    // Each column's span of the feature's pixels, rows top first in the picture.
    struct Span {
        int x;
        float top, bottom;
    };
    std::vector<Span> spans;
    const int w = picture->getWidth(), h = picture->getHeight();
    const unsigned char* data = picture->getData();
    for (int x = 4; x < w; x += 8) {
        int top = -1, bottom = -1;
        for (int y = 0; y < h; ++y) {
            if (data[(static_cast<size_t>(y) * w + x) * 4 + 3] <= 40) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        if (top >= 0) spans.push_back({x, static_cast<float>(top), static_cast<float>(bottom)});
    }
    // Along its middle, back a little higher, along again a little lower: as a child colours a strip in.
    std::vector<Vec2> stroke;
    const auto pass = [&](float share, bool forth) {
        for (size_t i = 0; i < spans.size(); ++i) {
            const Span& s = spans[forth ? i : spans.size() - 1 - i];
            const float y = s.top + (s.bottom - s.top) * share;
            stroke.push_back(toWorld.transformPoint(Vec2(s.x + 0.5f, h - y)));
        }
    };
    pass(0.5f, true);
    pass(0.25f, false);
    pass(0.75f, true);
    return stroke;
}

struct FeatureCandy {
    const char* name;
    int page, slot;
    Vec2 tip;
    const char* bone;
    const char* picture; // the feature's first item, in the pack
    Vec2 elsewhere; // a dab this far from the bone, off the feature
};

const FeatureCandy kFeatureCandies[] = {
    {"brows", 2, 1, {0.5f, 0.94f}, "brow_1", "brow/1.png", {0, 110}},
    {"eyeliner", 3, 1, {0.5f, 0.94f}, "eyeliner_1", "eyeliner/1.png", {0, -110}},
    {"eye shadow", 4, 1, {0.5f, 0.88f}, "eye_shadow_1", "eye_shadow/1.png", {0, -110}},
    {"blusher", 7, 1, {0.5f, 0.82f}, "blusher_1", "blusher/1.png", {0, 110}},
};

// A child's stroke along each feature earns its candy; a dab on the face away from it earns none.
TEST_F(MakeUpToolTipTest, AStrokeAlongEachFeatureEarnsItsCandyAndADabElsewhereDoesNot)
{
    ASSERT_NE(open(), nullptr);
    GiftCenterProgressView* bar = _studio->getGiftProgress();
    ASSERT_NE(bar, nullptr);
    for (const FeatureCandy& c : kFeatureCandies) {
        SCOPED_TRACE(c.name);
        turnTo(c.page);
        Tool* tool = pages()->getTool(c.page, c.slot);
        ASSERT_NE(tool, nullptr);
        SmearBone* canvas = canvasOf(c.bone);
        ASSERT_NE(canvas, nullptr);
        engine::Image* picture = engine::Image::createWithImageFile(std::string(SALON_ASSET_DIR) +
                                                                    "/res-normal/content/makeup/" + c.picture);
        ASSERT_NE(picture, nullptr) << c.picture;
        // Kept past the frames the strokes run, which empty the autorelease pool.
        const std::vector<Vec2> along =
            alongTheFeature(picture, toWorld(c.bone) * canvas->getSprite()->getNodeToParentTransform());
        ASSERT_EQ(canvas->getSprite()->getContentSize().width, picture->getWidth()) << "the canvas is the picture";

        const int before = bar->getScore();
        const Vec2 dab = boneAt(c.bone) + c.elsewhere;
        studio_test::strokeWithDrawnTip(stage(), _clock, tool, c.tip, {dab, dab + Vec2(24, 6), dab + Vec2(0, 12)});
        EXPECT_EQ(bar->getScore(), before) << "a dab away from the " << c.name;

        studio_test::strokeWithDrawnTip(stage(), _clock, tool, c.tip, along);
        EXPECT_EQ(bar->getScore(), before + 1) << "a stroke along the " << c.name;
    }
}

// ---- The cupcake studio over the generated pack.

class CakeToolTipTest : public studio_test::PackStudioTest<CakeScene> {
protected:
    void SetUp() override
    {
        PackStudioTest::SetUp();
        if (IsSkipped()) return;
        srand48(2);
        engine::seedRandom48(2);
    }
};

// The jam bottle and the cream bag lay their paint at the nozzle's end.
TEST_F(CakeToolTipTest, TheJamAndTheCreamLandUnderTheirNozzles)
{
    ASSERT_NE(open(), nullptr);
    turnTo(2);
    struct Nozzle {
        const char* name;
        Tool* tool;
        Vec2 tip;
        const char* bone;
    };
    for (const Nozzle& c : {Nozzle{"jam bottle", _studio->getJamTool(), {0.5f, 0.03f}, "jam"},
                            Nozzle{"cream bag", _studio->getCreamTool(), {0.5f, 0.11f}, "cream_1"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.tool, nullptr);
        engine::armature::Bone* bone = _studio->getModel()->getBone(c.bone);
        ASSERT_NE(bone, nullptr);
        auto* canvas = dynamic_cast<SmearBone*>(bone->getDisplayRenderNode());
        ASSERT_NE(canvas, nullptr);
        // Over the middle of the canvas, where the cake is.
        const engine::Mat4 toWorld = bone->getDisplayNodeToWorldTransform();
        const engine::Mat4 pictureToWorld = toWorld * canvas->getSprite()->getNodeToParentTransform();
        const engine::Size size = canvas->getSprite()->getContentSize();
        const Vec2 low = pictureToWorld.transformPoint(Vec2(size.width * 0.3f, size.height * 0.35f));
        const Vec2 high = pictureToWorld.transformPoint(Vec2(size.width * 0.7f, size.height * 0.65f));
        canvas->clearSelf();
        engine::Image* before = studio_test::canvasPixels(canvas);
        const studio_test::TipStroke stroke = studio_test::strokeWithDrawnTip(
            stage(), _clock, c.tool, c.tip, zigzag(engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y), 2));
        engine::Image* after = studio_test::canvasPixels(canvas);
        expectUnderTheTip(c.name, canvas, toWorld, before, after, stroke);
        if (before) before->release();
        if (after) after->release();
    }
}

// ---- The nail salon over the generated pack.

constexpr int kSecond = 60;

class NailToolTipTest : public screens_test::SharedScreenTest {
protected:
    NailToolTipTest() : SharedScreenTest(640, 960) { lightFrame(); }

    void SetUp() override
    {
        SharedScreenTest::SetUp();
        if (IsSkipped()) return;
        SceneEnter* enter = SceneEnter::getInstance();
        _savedCollector = enter->getSceneCollector();
        enter->setSceneCollector({});
        stage().setDesignResolution(640, 960);
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
        step();
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
            SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        }
        SharedScreenTest::TearDown();
    }

    NailScene* openSalon()
    {
        NailScene* salon = NailScene::create();
        EXPECT_NE(salon, nullptr);
        if (!salon) return nullptr;
        scene()->addChild(salon);
        _clock.run(stage(), kSecond + 10);
        return salon;
    }

    static std::vector<NailItem*> nails(NailScene* salon) { return salon->getNailHand()->allFingers(); }

    static Vec2 nailCentre(NailItem* nail)
    {
        engine::Sprite* bottom = nail->getBottom();
        const engine::Size size = bottom->getContentSize();
        return bottom->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    // A zig-zag across the nail as it lies on the screen, short of its edges, rows rows high (one row: there
    // and back): where a child rubs.
    static std::vector<Vec2> acrossNail(NailItem* nail, int rows)
    {
        engine::Sprite* bottom = nail->getBottom();
        const engine::Size size = bottom->getContentSize();
        std::vector<Vec2> points;
        for (const Vec2& p :
             zigzag(engine::Rect(size.width * 0.1f, size.height * 0.2f, size.width * 0.8f, size.height * 0.6f), rows))
            points.push_back(bottom->convertToWorldSpace(p));
        return points;
    }

    void tapAt(const Vec2& p)
    {
        stage().tap(1, stage().designToScreen(p));
        _clock.run(stage(), 10);
    }

    // The care skipped, a shape picked, the finger tapped: its design is open.
    NailScene* designFinger(int finger)
    {
        NailScene* salon = openSalon();
        if (!salon) return nullptr;
        salon->skipFullHandTool();
        _clock.run(stage(), kSecond);
        auto* adapter = dynamic_cast<UQCAdapter*>(salon->getAdapter());
        EXPECT_NE(adapter, nullptr);
        if (!adapter) return nullptr;
        tapAt(adapter->getItemWorldPos(1));
        tapAt(nailCentre(nails(salon)[finger - 1]));
        _clock.run(stage(), kSecond);
        EXPECT_TRUE(salon->isInSingleFingerDesign());
        return salon->isInSingleFingerDesign() ? salon : nullptr;
    }

    studio_test::TipStroke strokeOver(Tool* tool, const Vec2& tip, NailItem* nail, int rows)
    {
        return studio_test::strokeWithDrawnTip(stage(), _clock, tool, tip, acrossNail(nail, rows));
    }

    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedCollector;
    std::string _savedRoot;
    screens_test::TestClock _clock{rewards_test::kNoonMillis};
};

// The heads of the care tools as their pictures in the hand draw them (fractions, y up).
const Vec2 kRemoverHead(0.3f, 0.2f);
const Vec2 kClipperJaws(0.2f, 0.8f);
const Vec2 kBufferHead(0.5f, 0.8f);

// The remover's cotton head (the white pad at the lower left of its picture) wipes the old polish.
TEST_F(NailToolTipTest, TheCareRemoverWipesUnderItsCottonHead)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    Tool* remover = salon->getFullHandTools()[0];
    NailItem* nail = nails(salon)[2];
    SmearNode* canvas = nail->getSmearNode();
    engine::Image* before = studio_test::canvasPixels(canvas);
    const studio_test::TipStroke stroke = strokeOver(remover, kRemoverHead, nail, 2);
    engine::Image* after = studio_test::canvasPixels(canvas);
    expectUnderTheTip("care remover", canvas, canvas->getNodeToWorldTransform(), before, after, stroke);
    if (before) before->release();
    if (after) after->release();
}

// Opaque pixels of the canvas: the old polish left on a nail.
int polishLeft(SmearNode* canvas)
{
    engine::Image* image = studio_test::canvasPixels(canvas);
    if (!image) return -1;
    int count = 0;
    for (size_t i = 3; i < image->getDataLen(); i += 4) count += image->getData()[i] > 40;
    image->release();
    return count;
}

// The whole care as a child plays it: the remover's cotton rubbed three times across each nail, the clipper's
// jaws and the buffer's head carried onto each nail in turn. The nails end clean: no streak of the old
// polish is left for the shapes, the design and the album to show.
TEST_F(NailToolTipTest, ACarePlayedWithOrdinaryStrokesLeavesCleanNails)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    const std::vector<NailItem*> all = nails(salon);
    ASSERT_EQ(all.size(), 5u);
    const int polish = polishLeft(all[0]->getSmearNode());
    ASSERT_GT(polish, 240 * 360 / 3) << "a new nail shows its old polish";

    // Three times across each nail, from its tip down.
    for (NailItem* nail : all) strokeOver(salon->getFullHandTools()[0], kRemoverHead, nail, 2);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(all[i]->getNailCleanSuccess()) << "nail " << i + 1;
        EXPECT_LT(polishLeft(all[i]->getSmearNode()), polish / 50) << "nail " << i + 1 << " still shows old polish";
    }
    ASSERT_EQ(salon->getFullHandToolIndex(), 2);

    // Each tool's head carried from the lower left onto the nail's middle, and held there.
    const auto carryOnto = [this](Tool* tool, const Vec2& head, NailItem* nail) {
        const Vec2 target = nailCentre(nail);
        studio_test::strokeWithDrawnTip(stage(), _clock, tool, head, {target + Vec2(-70, -56), target, target});
    };
    _clock.run(stage(), kSecond + 10);
    for (size_t i = 0; i < all.size(); ++i) {
        carryOnto(salon->getFullHandTools()[1], kClipperJaws, all[i]);
        _clock.run(stage(), 2 * kSecond);
        EXPECT_TRUE(all[i]->getNailClip()) << "nail " << i + 1 << " clipped where the jaws were carried";
    }
    ASSERT_EQ(salon->getFullHandToolIndex(), 3);
    _clock.run(stage(), kSecond + 10);
    for (size_t i = 0; i < all.size(); ++i) {
        carryOnto(salon->getFullHandTools()[2], kBufferHead, all[i]);
        _clock.run(stage(), 2 * kSecond + 10);
        EXPECT_TRUE(all[i]->getNailBuffing()) << "nail " << i + 1 << " buffed where the head was carried";
    }
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_LT(polishLeft(all[i]->getSmearNode()), polish / 50) << "nail " << i + 1 << " after the care";
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 4);
}

// The colour brushes of the strips paint at their bristles' ends, the pattern tool under its pad, the cotton
// pad of the tray wipes under the pad.
TEST_F(NailToolTipTest, TheDesignBrushesPaintAndTheCottonWipesUnderTheirTips)
{
    NailScene* salon = designFinger(3);
    ASSERT_NE(salon, nullptr);
    NailItem* nail = salon->getCurrentNail();
    ASSERT_NE(nail, nullptr);
    SmearNode* canvas = nail->getSmearNode();
    // The strips' brushes (page 1), and the pattern tool (page 2) with its first pattern picked.
    struct Strip {
        const char* name;
        int page, slot;
        Vec2 tip;
    };
    for (const Strip& c : {Strip{"colour brush", 1, 1, {0.5f, 0.3f}}, Strip{"glitter brush", 1, 2, {0.5f, 0.2f}},
                           Strip{"pattern tool", 2, 1, {0.5f, 0.85f}}}) {
        SCOPED_TRACE(c.name);
        if (salon->getToolPages()->getCurPageIndex() != c.page) {
            salon->getToolPages()->scrollToPage(c.page, true);
            _clock.run(stage(), kSecond);
        }
        Tool* opener = salon->getToolPages()->getTool(c.page, c.slot);
        ASSERT_NE(opener, nullptr);
        tapAt(studio_test::centreOf(opener->getNormalSprite()));
        _clock.run(stage(), kSecond);
        Tool* brush = opener;
        if (c.page == 1) {
            ASSERT_NE(salon->getSubToolScroll(), nullptr);
            ASSERT_FALSE(salon->getSubToolScroll()->getTools().empty());
            brush = salon->getSubToolScroll()->getTools()[c.slot == 1 ? 0 : 12];
        } else {
            auto* adapter = dynamic_cast<UQCAdapter*>(salon->getAdapter());
            ASSERT_NE(adapter, nullptr);
            ASSERT_EQ(adapter->getType(), "pattern");
            tapAt(adapter->getItemWorldPos(1));
        }
        canvas->clearSelf();
        engine::Image* before = studio_test::canvasPixels(canvas);
        const studio_test::TipStroke stroke = strokeOver(brush, c.tip, nail, 2);
        engine::Image* after = studio_test::canvasPixels(canvas);
        expectUnderTheTip(c.name, canvas, canvas->getNodeToWorldTransform(), before, after, stroke);
        if (before) before->release();
        if (after) after->release();
        if (c.page == 1) {
            tapAt(studio_test::centreOf(opener->getNormalSprite()));
            _clock.run(stage(), kSecond);
        }
    }
    // The nail painted whole, then the cotton rubbed over its middle.
    canvas->drawSelf();
    Tool* cotton = salon->getCottonTool();
    ASSERT_NE(cotton, nullptr);
    engine::Image* before = studio_test::canvasPixels(canvas);
    const studio_test::TipStroke stroke = strokeOver(cotton, {0.64f, 0.36f}, nail, 2);
    engine::Image* after = studio_test::canvasPixels(canvas);
    expectUnderTheTip("cotton pad", canvas, canvas->getNodeToWorldTransform(), before, after, stroke);
    if (before) before->release();
    if (after) after->release();
}

} // namespace
