/*
 * Pins down what the one GameData instance promises its users: its starting values, which nodes it
 * retains, when sharing comes back and how stars are kept per kind. The instance lives for the
 * whole process, so the fixture's TearDown resets it and drains the autorelease pool, and every
 * test counts on the reset made after the test before it. The same list of expected values judges
 * both the untouched instance and one that was filled and then reset.
 */
#include "depends/component/data/GameData.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

using engine::Vec2;

namespace {

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

// What a launch starts with: the one instance as first built, or as reset() leaves it.
void expectInitialValues(GameData* data)
{
    // Several starting values are not zero or empty (mode 1, "makeup", the font path, four flags
    // that are true), so a reset that merely cleared the fields would fail here.
    EXPECT_EQ(data->getModeId(), 1);
    EXPECT_EQ(data->getLogicParentTypeFile(), "makeup");
    EXPECT_EQ(data->getLanguageFont(), "assets_ld/SF_Wonder_Comic_Bold.ttf");
    EXPECT_EQ(data->getLaunchTime(), 0);
    EXPECT_TRUE(data->getFirstToHome());
    EXPECT_TRUE(data->getFirstEnterNailScene());
    EXPECT_TRUE(data->m_bShareAllowed);
    EXPECT_TRUE(data->m_bMapLeadVoicePending);
    EXPECT_FALSE(data->getCurSceneShowNativeIcon());
    EXPECT_EQ(data->getCurSceneShowNativeIconPos(), Vec2(0, 0));
    EXPECT_EQ(data->getShowNativeIconParent(), nullptr);
    EXPECT_EQ(data->getLatestType(), "");
    EXPECT_EQ(data->getRewardAdsName(), "");
    EXPECT_EQ(data->getPkTotalScore(), 0);
    EXPECT_FALSE(data->getCakeCream());
    EXPECT_EQ(data->getDressModel(), nullptr);
    EXPECT_EQ(data->getMakeUpSprite(), nullptr);
    EXPECT_TRUE(data->getTypeNames().empty());
    EXPECT_TRUE(data->getCurModelIndexMap().empty());
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 0);
}

// Each test leaves the instance as a launch finds it.
class GameDataTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The reset comes first: it drops the references the instance holds, and the drain then
        // drops the one each node got from create(), which frees it. TearDown runs after a failed
        // assertion too, so a broken test does not leak its state into the next.
        GameData::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
    }
};

TEST_F(GameDataTest, StartsFromTheInitialValues)
{
    GameData* data = GameData::getInstance();
    expectInitialValues(data);
    EXPECT_EQ(GameData::getInstance(), data);
}

TEST_F(GameDataTest, AResetGoesBackToTheInitialValues)
{
    GameData* data = GameData::getInstance();
    engine::Node* model = engine::Node::create();
    engine::Node* sprite = engine::Node::create();
    data->setDressModel(model);
    data->setMakeUpSprite(sprite);
    data->setModeId(4);
    data->setLatestType("top");
    data->setPkTotalScore(9);
    data->setCakeCream(true);
    data->setLogicParentTypeFile("cake");
    data->setFirstToHome(false);
    data->setFirstEnterNailScene(false);
    data->setLanguageFont("assets_ld/xiaoxin.ttf");
    data->setLaunchTime(1700000000L);
    data->setRewardAdsName("17");
    data->setCurSceneShowNativeIcon(true);
    data->setCurSceneShowNativeIconPos(Vec2(3, 4));
    // The same node is now both dress model and icon parent, but only the first role retains it,
    // so its count before the reset is 2 and not 3.
    data->setShowNativeIconParent(model);
    data->insertIndexData(1, "top", 3);
    data->insertDefaultIndexData(1, "top", 2);
    data->insertMFinishedStar(GameData::NAIL, 2);
    data->m_bMapLeadVoicePending = false;
    data->m_bShareAllowed = false;
    data->delayResetShareStatus();

    data->reset();
    expectInitialValues(data);
    // The remaining 1 is the reference from create(), still waiting in the undrained pool. That is
    // why both pointers can still be read after the reset.
    EXPECT_EQ(model->getReferenceCount(), 1u) << "the held model is let go";
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "the held sprite is let go";
    EXPECT_FALSE(scheduler()->isScheduled("delayResetShareStatus", data));
    // The default indexes are checked through their effect: had the pair "top" and 2 survived the
    // reset, resetModelIndex(1) would copy it back into the current map.
    data->resetModelIndex(1);
    EXPECT_TRUE(data->getCurModelIndexMap().empty()) << "the defaults went too";
}

TEST_F(GameDataTest, RetainsTheModelOnceAndReleasesItWhenReplaced)
{
    GameData* data = GameData::getInstance();
    engine::Node* model = engine::Node::create();
    data->setDressModel(model);
    // One reference is from create(), the other is the instance's own.
    EXPECT_EQ(model->getReferenceCount(), 2u);
    data->setDressModel(model);
    EXPECT_EQ(model->getReferenceCount(), 2u) << "the model already held is not retained again";

    engine::Node* other = engine::Node::create();
    data->setDressModel(other);
    EXPECT_EQ(model->getReferenceCount(), 1u);
    EXPECT_EQ(data->getDressModel(), other);
    data->setDressModel(nullptr);
    EXPECT_EQ(other->getReferenceCount(), 1u);
    EXPECT_EQ(data->getDressModel(), nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(GameDataTest, ClearingTheMakeUpSpriteReleasesIt)
{
    GameData* data = GameData::getInstance();
    engine::Node* sprite = engine::Node::create();
    data->setMakeUpSprite(sprite);
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    data->clearMakeUpSprite();
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    EXPECT_EQ(data->getMakeUpSprite(), nullptr);
    // Clearing with nothing held must do nothing. Another release would use up the pool's
    // reference, and the drain below would then reach a freed node.
    data->clearMakeUpSprite();
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(GameDataTest, TheIconParentIsNotRetained)
{
    GameData* data = GameData::getInstance();
    engine::Node* parent = engine::Node::create();
    data->setShowNativeIconParent(parent);
    EXPECT_EQ(parent->getReferenceCount(), 1u);
    // The instance keeps a bare pointer here, so it has to be cleared before the drain frees the
    // node.
    data->setShowNativeIconParent(nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(GameDataTest, SharingIsAllowedAgain30SecondsAfterTheFirstAsk)
{
    GameData* data = GameData::getInstance();
    data->m_bShareAllowed = false;
    data->delayResetShareStatus();
    scheduler()->update(20.0f);
    // A second share result while the reset is pending: the pending one stands.
    data->delayResetShareStatus();
    // 20 + 9.5 = 29.5 s, still short of 30. The next 0.6 s makes 30.1 and fires the reset, while a
    // timer restarted by the second ask would wait until 50.
    scheduler()->update(9.5f);
    EXPECT_FALSE(data->m_bShareAllowed);
    scheduler()->update(0.6f);
    EXPECT_TRUE(data->m_bShareAllowed) << "30 s after the first ask, not the second";
    EXPECT_FALSE(scheduler()->isScheduled("delayResetShareStatus", data)) << "it runs once";

    data->m_bShareAllowed = false;
    // With the flag off again, a repeating timer would turn it back on within these 60 s.
    scheduler()->update(60.0f);
    EXPECT_FALSE(data->m_bShareAllowed);
}

TEST_F(GameDataTest, FinishedStarsAreKeptPerKind)
{
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 0);
    data->insertMFinishedStar(GameData::NAIL, 2);
    // A later value for the same kind replaces the earlier one: 2 and then 3 reads as 3, not 5. A
    // kind never inserted reads as 0.
    data->insertMFinishedStar(GameData::NAIL, 3);
    data->insertMFinishedStar(GameData::CAKE, 1);
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 3);
    EXPECT_EQ(data->getMFinishedStar(GameData::CAKE), 1);
    EXPECT_EQ(data->getMFinishedStar(GameData::MAKE_UP), 0);
    data->clearMFinishedStar();
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 0);
}

TEST_F(GameDataTest, ValuesSetAreReadBack)
{
    GameData* data = GameData::getInstance();
    data->setModeId(3);
    data->setLogicParentTypeFile("cake");
    data->setLaunchTime(1700000000L);
    data->setRewardAdsName("17");
    data->setCurSceneShowNativeIconPos(Vec2(12.5f, -3));
    EXPECT_EQ(data->getModeId(), 3);
    EXPECT_EQ(data->getLogicParentTypeFile(), "cake");
    EXPECT_EQ(data->getLaunchTime(), 1700000000L);
    EXPECT_EQ(data->getRewardAdsName(), "17");
    EXPECT_EQ(data->getCurSceneShowNativeIconPos(), Vec2(12.5f, -3));
}

} // namespace
