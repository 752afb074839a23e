#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ArmatureFixture.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

using armature_test::nearlyEqual;
using engine::Color4B;
using engine::Mat4;
using engine::Node;
using engine::Vec2;
using engine::armature::Armature;
using engine::armature::Bone;
using engine::armature::DisplayKind;
using engine::armature::Skin;

class BoneDisplayTest : public armature_test::ArmatureFixture {
protected:
    // The pixel of the last frame under a stage point (origin bottom-left).
    static Color4B pixelAt(const engine::FramePixels& frame, const Vec2& point)
    {
        return frame.at(static_cast<int>(std::floor(point.x)),
                        frame.height - 1 - static_cast<int>(std::floor(point.y)));
    }
    static bool hasColour(const Color4B& c, int r, int g, int b)
    {
        return std::abs(c.r - r) <= 1 && std::abs(c.g - g) <= 1 && std::abs(c.b - b) <= 1 && c.a == 255;
    }
};

::testing::AssertionResult samePoint(const Vec2& actual, const Vec2& expected)
{
    if (std::fabs(actual.x - expected.x) < 1e-3f && std::fabs(actual.y - expected.y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") vs (" << expected.x << ", "
                                         << expected.y << ")";
}

// The bones stack as the file says: children in their parent's space, turns and mirrors included; the
// armature's content size is the box round its displays at rest.
TEST_F(BoneDisplayTest, BonesFormTheFilesHierarchy)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(30, 20);
    Bone* body = puppet->getBone("body");
    Bone* head = puppet->getBone("head");
    Bone* hat = puppet->getBone("hat");
    Bone* arm = puppet->getBone("arm");
    Bone* armLeft = puppet->getBone("arm_left");
    ASSERT_TRUE(body && head && hat && arm && armLeft);

    EXPECT_EQ(head->getParentBone(), body);
    EXPECT_EQ(hat->getParentBone(), head);
    EXPECT_EQ(body->getParentBone(), nullptr);
    EXPECT_EQ(body->getArmature(), puppet);
    EXPECT_EQ(puppet->getBones().size(), 7u);
    EXPECT_EQ(puppet->getChildrenCount(), 0u);
    EXPECT_TRUE(samePoint(head->getPositionInArmature(), Vec2(0, 42)));
    EXPECT_TRUE(samePoint(hat->getPositionInArmature(), Vec2(0, 56)));
    // 30 degrees clockwise from the shoulder at (8, 26), and its mirror image on the other side.
    float c = std::cos(engine::degreesToRadians(30)), s = std::sin(engine::degreesToRadians(30));
    EXPECT_TRUE(samePoint(arm->getNodeToArmatureTransform().transformPoint(Vec2(9, 0)), Vec2(8 + 9 * c, 26 - 9 * s)));
    EXPECT_TRUE(
        samePoint(armLeft->getNodeToArmatureTransform().transformPoint(Vec2(9, 0)), Vec2(-8 - 9 * c, 26 - 9 * s)));
    EXPECT_TRUE(samePoint(armLeft->getNodeToArmatureTransform().transformPoint(Vec2(0, 1)), Vec2(-8 - s, 26 + c)));

    EXPECT_TRUE(nearlyEqual(arm->getNodeToWorldTransform(),
                            puppet->getNodeToWorldTransform() * arm->getNodeToArmatureTransform()));
    EXPECT_TRUE(samePoint(head->convertToWorldSpace(Vec2::ZERO), Vec2(30, 62)));

    // Shadow (-16..16, -2..6) to the hat's top at 64; the arms reach 9 cos 30 + 3 sin 30 past their centres.
    float reach = 8 + 9 * c + 9 * c + 3 * s;
    EXPECT_NEAR(puppet->getContentSize().width, 2 * reach, 0.01f);
    EXPECT_NEAR(puppet->getContentSize().height, 66, 0.01f);
    EXPECT_NEAR(puppet->getBoundingBox().origin.x, 30 - reach, 0.01f);
    EXPECT_NEAR(puppet->getBoundingBox().origin.y, 18, 0.01f);
}

// A bone shows one display by index, or none with -1; a skin is told apart from any other node, and
// adding at an index replaces or appends without changing which index is shown.
TEST_F(BoneDisplayTest, DisplaysSwitchByIndexAndTellTheirKind)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* head = puppet->getBone("head");
    auto* manager = head->getDisplayManager();
    ASSERT_EQ(manager->getDisplayCount(), 2u);
    EXPECT_EQ(manager->getCurrentDisplayIndex(), 0);
    EXPECT_EQ(head->getDisplayRenderNodeType(), DisplayKind::Skin);
    auto* open = dynamic_cast<Skin*>(head->getDisplayRenderNode());
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isFrameDisplayed(puppet->getArmatureData()->getSpriteFrame("head.png")));

    EXPECT_TRUE(head->changeDisplayWithIndex(1));
    auto* wink = dynamic_cast<Skin*>(head->getDisplayRenderNode());
    ASSERT_NE(wink, nullptr);
    EXPECT_NE(wink, open);
    EXPECT_TRUE(wink->isFrameDisplayed(puppet->getArmatureData()->getSpriteFrame("head_wink.png")));

    EXPECT_TRUE(head->changeDisplayWithIndex(-1));
    EXPECT_EQ(manager->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(head->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(head->getDisplayRenderNodeType(), DisplayKind::None);

    Node* marker = Node::create();
    EXPECT_TRUE(head->addDisplay(marker, 2));
    EXPECT_EQ(head->getDisplayRenderNode(), nullptr);
    EXPECT_TRUE(head->changeDisplayWithIndex(2));
    EXPECT_EQ(head->getDisplayRenderNode(), marker);
    EXPECT_EQ(head->getDisplayRenderNodeType(), DisplayKind::Node);

    // Replacing display 0 detaches the old skin; the node shown stays the one at index 2.
    Node* other = Node::create();
    EXPECT_TRUE(head->addDisplay(other, 0));
    EXPECT_EQ(manager->getDisplayCount(), 3u);
    EXPECT_EQ(manager->getDisplay(0), other);
    EXPECT_EQ(head->getDisplayRenderNode(), marker);
    EXPECT_EQ(open->getBone(), nullptr);
    EXPECT_EQ(open->getParent(), nullptr);

    // Replacing the display that is shown shows the new one at once.
    Skin* fresh = Skin::createWithSpriteFrame(puppet->getArmatureData()->getSpriteFrame("body.png"));
    EXPECT_TRUE(head->addDisplay(fresh, 2));
    EXPECT_EQ(head->getDisplayRenderNode(), fresh);
    EXPECT_EQ(fresh->getBone(), head);
    EXPECT_EQ(fresh->getParent(), puppet);
    EXPECT_TRUE(samePoint(fresh->getPosition(), head->getPositionInArmature()));

    // Removing a display before the one shown keeps showing it.
    EXPECT_TRUE(manager->removeDisplay(0));
    EXPECT_EQ(manager->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(head->getDisplayRenderNode(), fresh);

    // A bone the file shows nothing on has its display but no render node.
    Bone* badge = puppet->getBone("badge");
    EXPECT_EQ(badge->getDisplayManager()->getDisplayCount(), 1u);
    EXPECT_EQ(badge->getDisplayRenderNode(), nullptr);
}

// Out-of-range indices, null nodes and nodes that belong elsewhere are logged and change nothing.
TEST_F(BoneDisplayTest, BadDisplayRequestsAreLoggedAndChangeNothing)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    Bone* head = puppet->getBone("head");
    Node* shown = head->getDisplayRenderNode();
    Node* loose = Node::create();
    Node* owned = Node::create();
    Node::create()->addChild(owned);
    Skin* worn = dynamic_cast<Skin*>(puppet->getBone("body")->getDisplayRenderNode());

    struct Case {
        const char* what;
        std::function<bool()> request;
    };
    std::vector<Case> cases = {
        {"show past the end", [&] { return head->changeDisplayWithIndex(2); }},
        {"show below -1", [&] { return head->changeDisplayWithIndex(-2); }},
        {"add past the end", [&] { return head->addDisplay(loose, 3); }},
        {"add at -1", [&] { return head->addDisplay(loose, -1); }},
        {"add null", [&] { return head->addDisplay(static_cast<Node*>(nullptr), 0); }},
        {"add a node with a parent", [&] { return head->addDisplay(owned, 0); }},
        {"add another bone's skin", [&] { return head->addDisplay(worn, 1); }},
        {"remove past the end", [&] { return head->getDisplayManager()->removeDisplay(2); }},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_FALSE(c.request()) << c.what;
        EXPECT_TRUE(log.contains("DisplayManager: bone head")) << c.what;
        EXPECT_EQ(head->getDisplayManager()->getDisplayCount(), 2u) << c.what;
        EXPECT_EQ(head->getDisplayManager()->getCurrentDisplayIndex(), 0) << c.what;
        EXPECT_EQ(head->getDisplayRenderNode(), shown) << c.what;
    }
    EXPECT_EQ(worn->getBone(), puppet->getBone("body"));
    EXPECT_EQ(puppet->getBone("no such bone"), nullptr);
}

// Any node hung on a bone receives the bone's transform whenever it changes: at rest it sits exactly on
// the bone, its own transform comes on top, it is drawn there, and it runs while the armature does.
TEST_F(BoneDisplayTest, ArbitraryNodeFollowsItsBone)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(40, 20);
    puppet->setRotation(10);
    puppet->setScale(1.5f);
    _stage.scene()->addChild(puppet);
    Bone* arm = puppet->getBone("arm");

    engine::LayerColor* marker = engine::LayerColor::create(Color4B(255, 0, 255, 255), 4, 4);
    // Kept past the frames (whose ends drain the pool) and past its removal from the bone.
    marker->retain();
    ASSERT_TRUE(arm->addDisplay(marker, 1));
    ASSERT_TRUE(arm->changeDisplayWithIndex(1));
    EXPECT_TRUE(marker->isRunning());
    EXPECT_EQ(marker->getParent(), nullptr);
    EXPECT_TRUE(nearlyEqual(marker->getNodeToParentTransform(), arm->getNodeToArmatureTransform()));
    EXPECT_TRUE(nearlyEqual(arm->getDisplayNodeToWorldTransform(), arm->getNodeToWorldTransform()));

    marker->setPosition(5, 0);
    EXPECT_TRUE(
        nearlyEqual(marker->getNodeToParentTransform(), arm->getNodeToArmatureTransform() * Mat4::translation(5, 0)));
    marker->setPosition(0, 0);

    Mat4 before = arm->getNodeToArmatureTransform();
    puppet->getAnimation()->play("wave");
    _stage.stage().step(10);
    EXPECT_FALSE(nearlyEqual(arm->getNodeToArmatureTransform(), before));
    EXPECT_TRUE(nearlyEqual(marker->getNodeToParentTransform(), arm->getNodeToArmatureTransform()));
    EXPECT_TRUE(nearlyEqual(arm->getDisplayNodeToWorldTransform(), arm->getNodeToWorldTransform()));

    engine::FramePixels frame = _stage.drawFrame();
    Vec2 middle = arm->getDisplayNodeToWorldTransform().transformPoint(Vec2(2, 2));
    EXPECT_TRUE(hasColour(pixelAt(frame, middle), 255, 0, 255)) << middle.x << ", " << middle.y;

    // Taken off the bone it gets its own transform back and leaves the stage with the armature's displays.
    ASSERT_TRUE(arm->addDisplay(Node::create(), 1));
    EXPECT_TRUE(marker->getNodeToParentTransform().isIdentity());
    EXPECT_FALSE(marker->isRunning());
    marker->release();
}

// A skin sits where its bone and skin data put it, its parent is the armature (without being its child),
// so its world transform is the true one; a caller may move it until the bone moves again.
TEST_F(BoneDisplayTest, SkinSitsWhereItsBoneAndSkinDataPutIt)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(30, 20);
    Bone* hat = puppet->getBone("hat");
    ASSERT_TRUE(hat->changeDisplayWithIndex(1));
    auto* skin = dynamic_cast<Skin*>(hat->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getBone(), hat);
    EXPECT_EQ(skin->getParent(), puppet);
    EXPECT_FLOAT_EQ(skin->getSkinData().y, 2);
    EXPECT_FLOAT_EQ(skin->getSkinData().skewX, engine::degreesToRadians(10));
    EXPECT_FLOAT_EQ(skin->getSkinData().skewY, -engine::degreesToRadians(10));

    Mat4 centre = hat->getNodeToArmatureTransform() * skin->getSkinData().toMat4();
    EXPECT_TRUE(nearlyEqual(skin->getNodeToParentTransform(), centre * Mat4::translation(-8, -8)));
    Vec2 world = puppet->convertToWorldSpace(centre.transformPoint(Vec2::ZERO));
    EXPECT_TRUE(samePoint(skin->convertToWorldSpace(Vec2(8, 8)), world));
    EXPECT_TRUE(samePoint(hat->getDisplayNodeToWorldTransform().transformPoint(Vec2(8, 8)), world));

    Vec2 rest = skin->getPosition();
    skin->setPosition(rest + Vec2(3, 0));
    EXPECT_TRUE(samePoint(skin->convertToWorldSpace(Vec2(8, 8)), world + Vec2(3, 0)));
    engine::armature::BoneTransform pose = hat->getPose();
    pose.x += 1;
    hat->setPose(pose);
    puppet->updateBoneTransforms();
    EXPECT_TRUE(samePoint(skin->getPosition(), rest + Vec2(1, 0)));
}

// Each bone's skins draw with the bone's blend function: the additive body adds to the blue behind it,
// the head next to it covers it.
TEST_F(BoneDisplayTest, BlendFunctionIsPerBone)
{
    _stage.scene()->addChild(engine::LayerColor::create(Color4B(0, 0, 128, 255), 96, 96));
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(48, 10);
    _stage.scene()->addChild(puppet);
    Bone* body = puppet->getBone("body");
    body->setBlendFunc(engine::BlendFunc::ADDITIVE);

    auto* bodySkin = dynamic_cast<Skin*>(body->getDisplayRenderNode());
    ASSERT_NE(bodySkin, nullptr);
    EXPECT_EQ(bodySkin->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(dynamic_cast<Skin*>(puppet->getBone("head")->getDisplayRenderNode())->getBlendFunc(),
              engine::BlendFunc::ALPHA_PREMULTIPLIED);

    engine::FramePixels frame = _stage.drawFrame();
    ASSERT_FALSE(frame.empty());
    Color4B bodyPixel = pixelAt(frame, Vec2(48, 28));
    Color4B headPixel = pixelAt(frame, Vec2(48, 52));
    EXPECT_TRUE(hasColour(bodyPixel, 0, 150, 255))
        << int(bodyPixel.r) << " " << int(bodyPixel.g) << " " << int(bodyPixel.b);
    EXPECT_TRUE(hasColour(headPixel, 255, 200, 40))
        << int(headPixel.r) << " " << int(headPixel.g) << " " << int(headPixel.b);

    // A skin added later takes the bone's blend; another sprite keeps its own.
    Skin* later = Skin::create();
    body->addDisplay(later, 1);
    EXPECT_EQ(later->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    body->addDisplay(sprite, 2);
    body->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(later->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// One bone's display drawn on its own into a render texture, moved for the drawing as the makeup picture
// is made, lands at its place in the armature plus the move, with nothing of the other bones.
TEST_F(BoneDisplayTest, OneBoneDrawsAloneIntoARenderTexture)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(70, 70);
    _stage.scene()->addChild(puppet);
    engine::RenderTexture* canvas = engine::RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);

    Node* head = puppet->getBone("head")->getDisplayRenderNode();
    ASSERT_NE(head, nullptr);
    Vec2 rest = head->getPosition();
    canvas->beginWithClear(0, 0, 0, 0);
    head->setPosition(rest + Vec2(32, -20));
    head->visit();
    head->setPosition(rest);
    canvas->end();
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    engine::Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);

    // The head's centre (0, 42) moved to (32, 22): rows counted from the top of the upright picture.
    Color4B centre = image->getPixel(32, 64 - 1 - 22);
    EXPECT_TRUE(hasColour(centre, 255, 200, 40)) << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
    int painted = 0;
    bool outside = false, teal = false;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Color4B c = image->getPixel(x, y);
            if (c.a == 0) continue;
            ++painted;
            outside = outside || x < 22 || x >= 42 || y < 64 - 32 || y >= 64 - 12;
            teal = teal || (c.r == 0 && c.g == 150 && c.b == 136);
        }
    }
    image->release();
    // The disc of radius 10: about 314 pixels.
    EXPECT_GT(painted, 280);
    EXPECT_LT(painted, 340);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(teal);
    EXPECT_TRUE(samePoint(head->getPosition(), rest));
}

// A render texture is a display like any node: its picture shows on the bone.
TEST_F(BoneDisplayTest, RenderTextureShowsOnItsBone)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(48, 10);
    _stage.scene()->addChild(puppet);
    engine::RenderTexture* canvas = engine::RenderTexture::create(8, 8);
    ASSERT_NE(canvas, nullptr);
    canvas->clear(0, 1, 0, 1);
    Bone* badge = puppet->getBone("badge");
    ASSERT_TRUE(badge->addDisplay(canvas, 0));
    ASSERT_TRUE(badge->changeDisplayWithIndex(0));
    EXPECT_EQ(badge->getDisplayRenderNodeType(), DisplayKind::Node);

    engine::FramePixels frame = _stage.drawFrame();
    // The badge bone is at (0, 10) in the armature; the texture's sprite is centred on its position.
    EXPECT_TRUE(hasColour(pixelAt(frame, Vec2(48, 20)), 0, 255, 0));
    EXPECT_TRUE(hasColour(pixelAt(frame, Vec2(48, 26)), 0, 150, 136));
}

} // namespace
