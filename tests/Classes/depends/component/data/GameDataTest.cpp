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

// First in the file: the one instance as every run starts with it.
TEST(GameData, StartsFromTheInitialValues)
{
    GameData* data = GameData::getInstance();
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
    EXPECT_EQ(GameData::getInstance(), data);
}

TEST(GameData, RetainsTheModelOnceAndReleasesItWhenReplaced)
{
    GameData* data = GameData::getInstance();
    engine::Node* model = engine::Node::create();
    data->setDressModel(model);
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

TEST(GameData, ClearingTheMakeUpSpriteReleasesIt)
{
    GameData* data = GameData::getInstance();
    engine::Node* sprite = engine::Node::create();
    data->setMakeUpSprite(sprite);
    EXPECT_EQ(sprite->getReferenceCount(), 2u);
    data->clearMakeUpSprite();
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    EXPECT_EQ(data->getMakeUpSprite(), nullptr);
    data->clearMakeUpSprite();
    engine::AutoreleasePool::getInstance().drain();
}

TEST(GameData, TheIconParentIsNotRetained)
{
    GameData* data = GameData::getInstance();
    engine::Node* parent = engine::Node::create();
    data->setShowNativeIconParent(parent);
    EXPECT_EQ(parent->getReferenceCount(), 1u);
    data->setShowNativeIconParent(nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST(GameData, SharingIsAllowedAgain30SecondsAfterTheFirstAsk)
{
    GameData* data = GameData::getInstance();
    data->m_bShareAllowed = false;
    data->delayResetShareStatus();
    scheduler()->update(20.0f);
    // A second share result while the reset is pending: the pending one stands.
    data->delayResetShareStatus();
    scheduler()->update(9.5f);
    EXPECT_FALSE(data->m_bShareAllowed);
    scheduler()->update(0.6f);
    EXPECT_TRUE(data->m_bShareAllowed) << "30 s after the first ask, not the second";
    EXPECT_FALSE(scheduler()->isScheduled("delayResetShareStatus", data)) << "it runs once";

    data->m_bShareAllowed = false;
    scheduler()->update(60.0f);
    EXPECT_FALSE(data->m_bShareAllowed);
}

TEST(GameData, FinishedStarsAreKeptPerKind)
{
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 0);
    data->insertMFinishedStar(GameData::NAIL, 2);
    data->insertMFinishedStar(GameData::NAIL, 3);
    data->insertMFinishedStar(GameData::CAKE, 1);
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 3);
    EXPECT_EQ(data->getMFinishedStar(GameData::CAKE), 1);
    EXPECT_EQ(data->getMFinishedStar(GameData::MAKE_UP), 0);
    data->clearMFinishedStar();
    EXPECT_EQ(data->getMFinishedStar(GameData::NAIL), 0);
}

TEST(GameData, ValuesSetAreReadBack)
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
