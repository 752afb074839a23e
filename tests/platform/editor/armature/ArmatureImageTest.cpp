#include <gtest/gtest.h>

#include <string>

#include "ArmatureFixture.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/Bone.h"
#include "engine/renderer/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/ImageCompare.h"

namespace {

std::string referencePath(const std::string& name)
{
    return std::string(SALON_TEST_DATA_DIR) + "/armature/reference/" + name + ".png";
}

class ArmatureImageTest : public armature_test::ArmatureFixture {};

// The puppet on a 96 x 96 stage at (48, 12) over light grey: first at rest (red hat, arms down at 30
// degrees, the badge hidden, the shadow under its feet); then at frame 20 of "wave" (right arm raised 60
// degrees above level, head turned 10 degrees anticlockwise) with the blue hat and the badge shown.
TEST_F(ArmatureImageTest, PuppetMatchesTheReference)
{
    _stage.scene()->addChild(engine::LayerColor::create(engine::Color4B(220, 220, 220, 255), 96, 96));
    engine::armature::Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    puppet->setPosition(48, 12);
    _stage.scene()->addChild(puppet);

    engine::Image* rest = _stage.drawImage();
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(
        testing_support::matchesReference(rest, referencePath("puppet_rest"), "puppet_rest", _stage.rendererString()));

    puppet->getAnimation()->play("wave");
    puppet->getBone("hat")->changeDisplayWithIndex(1);
    puppet->getBone("badge")->changeDisplayWithIndex(0);
    // The frame drawn is the 20th update after the play.
    _stage.stage().step(19);
    engine::Image* waving = _stage.drawImage();
    ASSERT_NE(waving, nullptr);
    EXPECT_FLOAT_EQ(puppet->getAnimation()->getCurrentFrame(), 20.0f);
    EXPECT_TRUE(testing_support::matchesReference(waving, referencePath("puppet_wave_20"), "puppet_wave_20",
                                                  _stage.rendererString()));
}

} // namespace
