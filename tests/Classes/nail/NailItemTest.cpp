// One nail of the salon: its layers, the care steps (trim, buff, skip), the shapes and their active
// rectangles, the polish canvas under the shape's mask, stickers and decorations (entry, restore, order,
// delete), the smear hint, the rendered picture and what a nail does without its pictures.
#include "nail/NailItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/nail/NailTestStage.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "nail/NailDecoSprite.h"
#include "support/LogCapture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// Puts one nail in the scene and checks it from two sides: the node tree it builds and the pixels
// it renders. Care steps and shapes swap the pictures of the bottom and top sprites, and a shape
// also swaps the stencil that masks the polish canvas and the stickers, while decorations lie in a
// layer outside that mask. Sprites that are added, deleted or buffed with are animated, so a test
// runs the clock before it looks at the end state. Pixel checks go through render(), whose rows
// count from the top, whereas node positions count from the bottom.
const char* const kSticker = "content/Nail/hint/bling.png";
const char* const kDecoration = "content/Nail/tools/polisher_s.png";

// Folder "3" and number 2 give content/Nail/nail/3/2.png. For the numbered shapes, 1 is the bottom
// picture, 2 the stencil and 4 the top.
std::string nailPicture(const std::string& folder, int n)
{
    return "content/Nail/nail/" + folder + "/" + std::to_string(n) + ".png";
}

// newImage() hands its reference to the caller. The image is reference counted, so the pointer
// gives it up with release() and not with delete.
struct ImageDeleter {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageDeleter>;

class NailItemTest : public nail_test::NailTest {
protected:
    void SetUp() override
    {
        NailTest::SetUp();
        if (IsSkipped()) return;
        nail = NailItem::create();
        ASSERT_NE(nail, nullptr);
        scene()->addChild(nail);
        step();
    }

    // The result is empty when the nail renders nothing, so a test asserts it before it reads a
    // pixel.
    ImagePtr render()
    {
        engine::RenderTexture* picture = nail->renderNail();
        return ImagePtr(picture ? picture->newImage() : nullptr);
    }

    // The world point of a point of the polish canvas's picture.
    Vec2 canvasPoint(float x, float y) { return nail->getSmearNode()->getSprite()->convertToWorldSpace(Vec2(x, y)); }

    // Held by the scene once added; the fixture does not release it.
    NailItem* nail = nullptr;
};

TEST_F(NailItemTest, ANewNailStacksItsLayersAndShowsOldPolish)
{
    engine::LayerColor* container = nail->getNailContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getContentSize(), engine::Size(240, 360));
    EXPECT_EQ(container->getPosition(), Vec2(300, 300));
    // The colour layer itself paints nothing at opacity 0, yet its children still show: the
    // rendered middle below is red.
    EXPECT_EQ(container->getOpacity(), 0);
    ASSERT_EQ(container->getChildren().size(), 2u);
    EXPECT_EQ(container->getChildren().at(0), nail->getClippingNode());
    // The decorations are a sibling of the clipping node and come after it, so they are drawn
    // above the nail and are not cut by its mask. Stickers, as the clipping node's last child, are
    // cut.
    EXPECT_EQ(container->getChildren().at(1), nail->getDecorateLayer());

    engine::ClippingNode* clip = nail->getClippingNode();
    EXPECT_EQ(clip->getAlphaThreshold(), 0.0f);
    EXPECT_EQ(clip->getBoundingBox(), Rect(0, 0, 240, 360)) << "the mask covers the container exactly";
    ASSERT_EQ(clip->getChildren().size(), 5u);
    const engine::Node* backToFront[] = {nail->getBottom(), nail->getSmearNode(), nail->getPattern(), nail->getTop(),
                                         nail->getStickerLayer()};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(clip->getChildren().at(i), backToFront[i]) << i;
    }
    // Before a shape is chosen, the stencil and the bottom use the same picture, so the mask has
    // the outline of the uncut nail.
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(clip->getStencil()), nailPicture("nail_unremove", 1)));
    EXPECT_TRUE(shows(nail->getBottom(), nailPicture("nail_unremove", 1)));
    EXPECT_TRUE(shows(nail->getTop(), nailPicture("nail_unremove", 4)));
    // The pattern sprite already has its place in the stack but has no picture yet.
    EXPECT_EQ(nail->getPattern()->getTexture(), nullptr);

    // Zero stands for no shape chosen; the shapes count from 1 to 5.
    EXPECT_EQ(nail->getNailIndex(), 0);
    EXPECT_FALSE(nail->getNailCleanSuccess() || nail->getNailClip() || nail->getNailBuffing() ||
                 nail->getEnteredDesign());
    EXPECT_TRUE(nail->getStickers().empty() && nail->getDecorates().empty());

    // The old polish fills the canvas: red in the middle of the nail.
    ImagePtr picture = render();
    ASSERT_TRUE(picture);
    const Color4B middle = picture->getPixel(120, 150);
    // Bounds and not an exact colour, because the top picture is drawn over the polish.
    EXPECT_GT(middle.r, 180);
    EXPECT_LT(middle.g, 90);
}

TEST_F(NailItemTest, WipingMoreThanTwoFifthsOfTheCanvasCleansTheNail)
{
    SmearNode* canvas = nail->getSmearNode();
    canvas->setPaint(NailItem::kPolishBrush, SmearNode::ERASE);
    // One stamp in each cell of the canvas's 5 x 5 grid (48 x 72 points), row by row.
    for (int cell = 0; cell < 11; ++cell) {
        // Checked before each stamp, so the last check comes with 10 of 25 cells wiped. That is
        // exactly 0.4 and not yet enough; the eleventh makes 0.44.
        EXPECT_FALSE(nail->getNailCleanSuccess()) << cell << " cells wiped";
        // Cell 7 is column 7 % 5 = 2 and row 7 / 5 = 1, so its stamp lands at (120, 108), the
        // middle of that cell.
        canvas->draw(canvasPoint(24.0f + 48.0f * (cell % 5), 36.0f + 72.0f * (cell / 5)));
    }
    EXPECT_TRUE(nail->getNailCleanSuccess()) << "the eleventh cell is more than 0.4";
}

TEST_F(NailItemTest, TrimmingSwapsToTheShortNailAndKeepsTheMask)
{
    // The stencil and canvas are remembered as pointers: trimming must keep the same objects, and
    // with the canvas whatever is painted on it.
    engine::Node* stencil = nail->getClippingNode()->getStencil();
    SmearNode* canvas = nail->getSmearNode();
    nail->trimNail();
    EXPECT_TRUE(nail->getNailClip());
    EXPECT_FALSE(nail->getNailBuffing());
    EXPECT_TRUE(shows(nail->getBottom(), nailPicture("nail_trimed", 1)));
    // The trimmed nail's top picture is number 3, not 4 as in the other folders.
    EXPECT_TRUE(shows(nail->getTop(), nailPicture("nail_trimed", 3)));
    EXPECT_EQ(nail->getClippingNode()->getStencil(), stencil);
    EXPECT_EQ(nail->getSmearNode(), canvas);
}

TEST_F(NailItemTest, BuffingStrokesForOnePointEightSecondsThenShowsTheBuffedNail)
{
    // The second round passes an empty function. Calling one would throw, so buffing has to finish
    // without it. Each round takes a new nail, since the buffed flag of the first would stay set.
    for (bool withCallback : {true, false}) {
        NailItem* item = NailItem::create();
        scene()->addChild(item);
        // Clears the calls of the round before, so the sound compared below belongs to this
        // buffing.
        _audio->clearCalls();
        int done = 0;
        item->buffingNail(withCallback ? std::function<void()>([&done] { ++done; }) : std::function<void()>());
        ASSERT_EQ(item->getChildren().size(), 2u);
        // Child 0 is the nail's container; the polisher is added to the nail itself, after it.
        engine::Node* polisher = item->getChildren().at(1);
        EXPECT_EQ(polisher->getPosition(), Vec2(100, 440));
        EXPECT_EQ(polisher->getScale(), 6.0f);
        EXPECT_EQ(polisher->getRotation(), -45.0f);
        EXPECT_EQ(playedEffects(), std::vector<std::string>{NailItem::kPolisherSound});

        // 1.75 seconds are 105 frames of 60 a second, just short of the 108 that 1.8 seconds take.
        // The next 6 frames go past the end.
        run(1.75f);
        EXPECT_FALSE(item->getNailBuffing()) << withCallback;
        EXPECT_EQ(polisher->getRotation(), 55.0f) << "at the third place";
        run(0.1f);
        EXPECT_TRUE(item->getNailBuffing()) << withCallback;
        EXPECT_EQ(done, withCallback ? 1 : 0);
        EXPECT_EQ(item->getChildren().size(), 1u) << "the polisher is gone";
        EXPECT_TRUE(shows(item->getBottom(), nailPicture("nail_buffing", 1)));
        EXPECT_TRUE(shows(item->getTop(), nailPicture("nail_buffing", 4)));
        EXPECT_FALSE(_audio->getCalls(engine::AudioCall::Kind::StopAllEffects).empty()) << withCallback;
        item->removeFromParent();
    }
}

TEST_F(NailItemTest, SkippingTheCareShowsTheBuffedNailWithoutFlags)
{
    nail->skipHandTool();
    EXPECT_TRUE(shows(nail->getBottom(), nailPicture("nail_buffing", 1)));
    EXPECT_TRUE(shows(nail->getTop(), nailPicture("nail_buffing", 4)));
    // The pictures are the ones buffing shows, so the flags alone tell a skipped nail from a
    // cared-for one.
    EXPECT_FALSE(nail->getNailClip() || nail->getNailBuffing() || nail->getNailCleanSuccess());
}

TEST_F(NailItemTest, EachShapeHasItsPicturesAndAnActiveRectangleCutFromTheTop)
{
    // The rectangle starts at the bottom with its full width and loses height at the tip: shape 5
    // keeps 240 of 360 points, so the upper 120 are out of reach.
    const struct {
        int shape;
        float height;
    } cases[] = {{1, 360}, {2, 295}, {3, 320}, {4, 265}, {5, 240}};
    for (const auto& c : cases) {
        nail->updateNailShape(c.shape);
        const std::string folder = std::to_string(c.shape);
        EXPECT_EQ(nail->getNailIndex(), c.shape);
        EXPECT_TRUE(shows(nail->getBottom(), nailPicture(folder, 1))) << c.shape;
        EXPECT_TRUE(
            shows(dynamic_cast<engine::Sprite*>(nail->getClippingNode()->getStencil()), nailPicture(folder, 2)));
        EXPECT_TRUE(shows(nail->getTop(), nailPicture(folder, 4))) << c.shape;
        EXPECT_EQ(nail->getActiveRect(), Rect(0, 0, 240, c.height)) << c.shape;
    }
}

TEST_F(NailItemTest, ANumberThatIsNoShapeChangesNothing)
{
    // Starting from shape 2 and not from a new nail shows that a refused number keeps the last
    // shape and does not go back to 0.
    nail->updateNailShape(2);
    for (int shape : {0, 6, -1}) {
        testing_support::LogCapture log;
        nail->updateNailShape(shape);
        EXPECT_TRUE(log.contains("no nail shape")) << shape;
        EXPECT_EQ(nail->getNailIndex(), 2);
        EXPECT_EQ(nail->getActiveRect(), Rect(0, 0, 240, 295));
    }
}

TEST_F(NailItemTest, ThePolishShowsOnlyInsideTheShape)
{
    nail->updateNailShape(5);
    // Without this the red old polish would still be on the canvas when the blue is drawn.
    nail->getSmearNode()->clearSelf();
    nail->setSmearTarget(Color4B(0, 0, 255, 255));
    nail->getSmearNode()->drawSelf();
    ImagePtr picture = render();
    ASSERT_TRUE(picture);
    // The stiletto's point leaves the box's top corners empty; its middle is polished.
    EXPECT_EQ(picture->getPixel(20, 20).a, 0);
    EXPECT_EQ(picture->getPixel(220, 20).a, 0);
    // Row 200 from the top is well below the point, where the shape is wide enough to show the
    // polish.
    const Color4B middle = picture->getPixel(120, 200);
    EXPECT_GT(middle.b, 200);
    EXPECT_LT(middle.r, 60);
    // Below the mask's cuticle curve nothing is drawn either.
    EXPECT_EQ(picture->getPixel(5, 355).a, 0);
}

TEST_F(NailItemTest, ANewStickerFliesInFromBelowAndSettlesInTheMiddle)
{
    nail->updateNailShape(1);
    nail->addSticker(kSticker);
    nail->addSticker(kSticker);
    NailItem::DecoPaths stickers = nail->getStickers();
    // The map is keyed by sprite with the path as its value, so one picture used twice makes two
    // entries.
    ASSERT_EQ(stickers.size(), 2u) << "two sprites of one picture";
    for (const auto& entry : stickers) {
        EXPECT_EQ(entry.second, kSticker);
    }
    auto* first = dynamic_cast<NailDecoSprite*>(nail->getStickerLayer()->getChildren().at(0));
    auto* second = dynamic_cast<NailDecoSprite*>(nail->getStickerLayer()->getChildren().at(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    // The start is 20 points under the nail's lower edge at half its width. The end is (120, 180),
    // the middle of the 240 x 360 box, while the scale falls from 1.3 to 1.
    EXPECT_EQ(second->getPosition(), Vec2(120, -20));
    EXPECT_EQ(second->getScale(), 1.3f);
    // Shape 1 has the full height, so the rectangle handed to the sticker is the whole box.
    EXPECT_EQ(second->getActiveRect(), Rect(0, 0, 240, 360));
    EXPECT_EQ(second->getMinScale(), 0.5f);
    EXPECT_EQ(second->getMaxScale(), 2.0f);
    run(2.0f);
    EXPECT_EQ(second->getPosition(), Vec2(120, 180));
    EXPECT_FLOAT_EQ(second->getScale(), 1.0f);

    nail->addDecorate(kDecoration);
    EXPECT_EQ(nail->getDecorates().size(), 1u);
    EXPECT_EQ(nail->getDecorateLayer()->getChildren().size(), 1u);
    EXPECT_EQ(nail->getStickers().size(), 2u);
}

TEST_F(NailItemTest, AStickerKeepsTheActiveRectangleItWasGivenWhenTheShapeChanges)
{
    nail->updateNailShape(1);
    nail->addSticker(kSticker);
    nail->updateNailShape(5);
    auto* sticker = dynamic_cast<NailDecoSprite*>(nail->getStickerLayer()->getChildren().at(0));
    // This is shape 1's rectangle. Shape 5 would give a height of 240, but it applies to sprites
    // added after the change.
    EXPECT_EQ(sticker->getActiveRect(), Rect(0, 0, 240, 360));
    EXPECT_EQ(nail->getStickers().size(), 1u);
}

TEST_F(NailItemTest, AStoredPlacementIsRestoredAsItWasWithoutAnimation)
{
    // The values differ from those of a new sticker, which ends at (120, 180) with scale 1 and
    // order 0, so a field that was not restored shows.
    TransformInfo info;
    info.name = kSticker;
    info.position = Vec2(60, 90);
    info.scale = 1.5f;
    info.rotation = 30.0f;
    info.zorder = 4;
    nail->addSticker(info);
    info.zorder = 2;
    nail->addDecorate(info);
    for (engine::LayerColor* layer : {nail->getStickerLayer(), nail->getDecorateLayer()}) {
        ASSERT_EQ(layer->getChildren().size(), 1u);
        engine::Node* sprite = layer->getChildren().at(0);
        EXPECT_EQ(sprite->getPosition(), Vec2(60, 90));
        EXPECT_EQ(sprite->getScale(), 1.5f);
        EXPECT_EQ(sprite->getRotation(), 30.0f);
        // No action runs, so the sprite stands in its stored place from the start and does not fly
        // in.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(nail->getStickerLayer()->getChildren().at(0)->getLocalZOrder(), 4);
    EXPECT_EQ(nail->getDecorateLayer()->getChildren().at(0)->getLocalZOrder(), 2);
    EXPECT_EQ(nail->getStickers().begin()->second, kSticker);

    nail->clearStickers();
    nail->clearDecorates();
    // Clearing empties the layers at once, with no shrinking to wait for, unlike a single
    // deletion.
    EXPECT_TRUE(nail->getStickerLayer()->getChildren().empty() && nail->getDecorateLayer()->getChildren().empty());
    EXPECT_TRUE(nail->getStickers().empty() && nail->getDecorates().empty());
}

TEST_F(NailItemTest, AGrabbedDecorationComesToTheFrontOfItsOwnLayer)
{
    for (int i = 0; i < 3; ++i) nail->addDecorate(kDecoration);
    nail->addSticker(kSticker);
    // A copy of the list, because the layer sorts its own children by order. In the copy, index 0
    // stays the decoration that was grabbed.
    engine::Vector<engine::Node*> decorations = nail->getDecorateLayer()->getChildren();
    // With three decorations at 0, 1 and 2, the grabbed one gets the count, 3, and those that were
    // above it move down by one, to 0 and 1.
    nail->onNailDecoReordered(decorations.at(0));
    EXPECT_EQ(decorations.at(0)->getLocalZOrder(), 3);
    EXPECT_EQ(decorations.at(1)->getLocalZOrder(), 0);
    EXPECT_EQ(decorations.at(2)->getLocalZOrder(), 1);
    EXPECT_EQ(nail->getStickerLayer()->getChildren().at(0)->getLocalZOrder(), 0) << "stickers are another layer";

    nail->addDecorate(kDecoration);
    engine::Node* added = nail->getDecorateLayer()->getChildren().back();
    // A new sprite's order is the number held before it, here 3, the same as the grabbed one's. In
    // a tie the later child is drawn above.
    EXPECT_EQ(added->getLocalZOrder(), 3);
    // A frame lets the layer sort its children, so back() is then the one drawn last.
    step();
    EXPECT_EQ(nail->getDecorateLayer()->getChildren().back(), added) << "added later, drawn above";

    // A sprite the nail does not hold changes nothing.
    NailDecoSprite* stranger = NailDecoSprite::create(kSticker);
    stranger->setLocalZOrder(1);
    nail->onNailDecoReordered(stranger);
    EXPECT_EQ(decorations.at(2)->getLocalZOrder(), 1);
}

TEST_F(NailItemTest, ADeletedDecorationIsForgottenAtOnceAndShrinksAway)
{
    nail->addSticker(kSticker);
    nail->addDecorate(kDecoration);
    engine::Node* sticker = nail->getStickerLayer()->getChildren().at(0);
    nail->deleteNailDecoSprite(sticker);
    EXPECT_TRUE(nail->getStickers().empty()) << "before the shrinking ends";
    EXPECT_EQ(nail->getDecorates().size(), 1u);
    // The sprite stays in its layer while it shrinks, although the map has already dropped it.
    // Code that saves the stickers must go by the map and not by the children.
    EXPECT_EQ(nail->getStickerLayer()->getChildren().size(), 1u);
    run(0.25f);
    EXPECT_TRUE(nail->getStickerLayer()->getChildren().empty());

    // A sprite in neither map still goes; the maps stay.
    NailDecoSprite* stranger = NailDecoSprite::create(kSticker);
    // Added straight to the layer and not through addDecorate(), so the nail has no map entry for
    // it.
    nail->getDecorateLayer()->addChild(stranger);
    nail->deleteNailDecoSprite(stranger);
    EXPECT_EQ(nail->getDecorates().size(), 1u);
    run(0.25f);
    EXPECT_EQ(nail->getDecorateLayer()->getChildren().size(), 1u);
}

TEST_F(NailItemTest, TheSmearHintShowsOnceUnderTheMaskUntilRemovedForEver)
{
    nail->showSmearPrompt();
    nail->showSmearPrompt();
    engine::ClippingNode* clip = nail->getClippingNode();
    engine::Node* prompt = clip->getChildByTag(NailItem::kSmearPromptTag);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getPosition(), nail->getBottom()->getPosition());
    // The five layers and one hint; the second call added nothing.
    EXPECT_EQ(clip->getChildren().size(), 6u) << "one hint";

    nail->removeSmearPrompt(false);
    EXPECT_EQ(clip->getChildByTag(NailItem::kSmearPromptTag), nullptr);
    nail->showSmearPrompt();
    EXPECT_NE(clip->getChildByTag(NailItem::kSmearPromptTag), nullptr) << "the setting is unchanged";

    // A hint put straight into the container goes as well.
    auto* loose = engine::Node::create();
    // Same tag, other parent: removal has to look in the container as well as in the clipping
    // node.
    nail->getNailContainer()->addChild(loose, 0, NailItem::kSmearPromptTag);
    nail->removeSmearPrompt(true);
    EXPECT_EQ(clip->getChildByTag(NailItem::kSmearPromptTag), nullptr);
    EXPECT_EQ(nail->getNailContainer()->getChildByTag(NailItem::kSmearPromptTag), nullptr);
    // The default given is true, so false can come only from a stored value. That value is what
    // keeps the next showSmearPrompt() from adding a hint.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey(NailItem::kShowSmearPromptKey, true));
    nail->showSmearPrompt();
    EXPECT_EQ(clip->getChildByTag(NailItem::kSmearPromptTag), nullptr);
}

TEST_F(NailItemTest, TheRenderedNailIsUprightAndUnscaledWhereverTheNailLies)
{
    nail->updateNailShape(1);
    // A small, turned and moved nail, as on a hand. The picture must still come out upright at 240
    // x 360.
    nail->setScale(0.14f);
    nail->setRotation(43.0f);
    nail->setPosition(Vec2(538, 390));
    nail->addDecorate(kDecoration);
    // The decoration needs this time to reach the middle, where its pixel is read below.
    run(2.0f);
    ImagePtr picture = render();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 240);
    EXPECT_EQ(picture->getHeight(), 360);
    // Rendering must leave the container's position and anchor and the nail's rotation as they
    // were, or the nail would jump on screen.
    EXPECT_EQ(nail->getNailContainer()->getPosition(), Vec2(300, 300));
    EXPECT_EQ(nail->getNailContainer()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(nail->getRotation(), 43.0f);
    // The square nail fills its box below the corners; the decoration lies in the middle, on top.
    EXPECT_EQ(picture->getPixel(2, 2).a, 0);
    EXPECT_GT(picture->getPixel(120, 40).a, 200);
    const Color4B deco = picture->getPixel(120, 180);
    EXPECT_GT(deco.r, 200);
    EXPECT_LT(deco.g, 200) << "the pink buffer covers the nail's middle";
}

TEST_F(NailItemTest, TheIdentityIsTheAddressTextTheCareLogicsReport)
{
    // The address is taken after the cast to Node, since a base class pointer may differ from the
    // derived one. The text has to match what is made from a Node pointer.
    EXPECT_EQ(nail->getIdentity(), std::to_string(reinterpret_cast<long>(static_cast<engine::Node*>(nail))));
    EXPECT_NE(NailItem::create()->getIdentity(), nail->getIdentity());
}

class NailItemWithoutPicturesTest : public nail_test::NailTest {
protected:
    bool withPack() const override { return false; }
};

TEST_F(NailItemWithoutPicturesTest, AMissingPictureIsLoggedAndTheNailStillWorks)
{
    testing_support::LogCapture log;
    NailItem* nail = NailItem::create();
    ASSERT_NE(nail, nullptr);
    scene()->addChild(nail);
    EXPECT_TRUE(log.contains("nail_unremove/1.png does not load"));
    EXPECT_TRUE(log.contains("no polish canvas"));
    // Without its picture the nail has no canvas, so users of getSmearNode() must be ready for
    // null.
    EXPECT_EQ(nail->getSmearNode(), nullptr);

    // These calls have no canvas to work on and must return without using one.
    nail->setSmearTarget("content/Nail/pure/1.png");
    nail->setSmearTarget(Color4B(1, 2, 3, 255));
    nail->setSmearPaint("brush.png", SmearNode::PAINT);
    nail->updateNailShape(3);
    EXPECT_TRUE(log.contains("stencil content/Nail/nail/3/2.png does not load"));
    nail->trimNail();
    nail->addSticker("content/Nail/sticker/1.png");
    EXPECT_TRUE(log.contains("decoration content/Nail/sticker/1.png does not load"));
    // A sprite whose picture did not load must not leave an entry behind.
    EXPECT_TRUE(nail->getStickers().empty());
    nail->buffingNail(nullptr);
    nail->showSmearPrompt();
    EXPECT_TRUE(log.contains("no smear prompt"));
    EXPECT_EQ(nail->renderNail(), nullptr);
    // Longer than the 1.8 seconds of buffing: the flag comes at the end of the strokes even when
    // there is no polisher picture to show.
    run(2.0f);
    EXPECT_TRUE(nail->getNailBuffing());
    EXPECT_TRUE(nail->getNailClip());
}

TEST_F(NailItemTest, AMissingStencilKeepsTheMaskThereWas)
{
    engine::Node* stencil = nail->getClippingNode()->getStencil();
    testing_support::LogCapture log;
    nail->setClippingStencil("content/Nail/nail/9/2.png");
    EXPECT_TRUE(log.contains("stencil content/Nail/nail/9/2.png does not load"));
    // The old stencil stays in use, so a failed load does not leave the nail without a mask.
    EXPECT_EQ(nail->getClippingNode()->getStencil(), stencil);
}

} // namespace
