// The back key offered to the screens on stage, newest first, until one takes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/ui/KeypadDispatchCenter.h"
#include "Component/ui/LFLayer.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"

namespace {

using screens_test::ScreenTest;

// Each screen's back function writes to the same _asked list, so its contents show both which
// screens were asked and in what order.
class KeypadDispatchCenterTest : public ScreenTest {
protected:
    // A screen that notes its name when asked and answers as told.
    LFLayer* screen(const std::string& name, bool handles)
    {
        LFLayer* layer = LFLayer::create();
        // The lambda holds a pointer to the fixture and its own copies of the name and the answer,
        // so two screens can share one list and still answer differently.
        layer->setBackFunc([this, name, handles] {
            _asked.push_back(name);
            return handles;
        });
        return layer;
    }

    std::vector<std::string> _asked;
};

// One row: whether the newer screen takes the key, and the names expected in _asked after one
// press.
struct TopAnswer {
    bool popupHandles;
    std::vector<std::string> asked;
};

TEST_F(KeypadDispatchCenterTest, NewestScreenIsAskedFirstAndAHandledKeyGoesNoFurther)
{
    const TopAnswer cases[] = {
        {true, {"popup"}},
        {false, {"popup", "map"}},
    };
    for (const TopAnswer& c : cases) {
        SCOPED_TRACE(c.popupHandles);
        // Both rows run in the same fixture, so names left by the first row would spoil the
        // comparison in the second.
        _asked.clear();
        LFLayer* map = screen("map", true);
        LFLayer* popup = screen("popup", c.popupHandles);
        scene()->addChild(map);
        // The popup goes on stage after the map, which makes it the newest. With false it passes
        // the key on and the map is asked second.
        scene()->addChild(popup);
        step();
        backKey();
        EXPECT_EQ(_asked, c.asked);
        // Both screens leave before the next row. If they stayed, they would be asked along with
        // the new pair and add their names again.
        popup->removeFromParent();
        map->removeFromParent();
    }
}

TEST_F(KeypadDispatchCenterTest, NestedScreenIsAskedBeforeItsOwnerAndNotAfterLeaving)
{
    LFLayer* studio = screen("studio", false);
    LFLayer* bar = screen("bar", false);
    // Nested before the owner comes on stage: the owner still registers first.
    studio->addToUILayer(bar);
    scene()->addChild(studio);
    step();
    backKey();
    // Both screens answer false, so the key runs through the whole chain and the list shows the
    // full order.
    EXPECT_EQ(_asked, (std::vector<std::string>{"bar", "studio"}));

    _asked.clear();
    bar->removeFromParent();
    backKey();
    EXPECT_EQ(_asked, std::vector<std::string>{"studio"});
}

TEST_F(KeypadDispatchCenterTest, OnlyTheBackKeyAndOnlyKeypadScreensCount)
{
    LFLayer* map = screen("map", false);
    scene()->addChild(map);
    // Something on the list that is not a screen is passed over.
    engine::Node* stranger = engine::Node::create();
    // The stranger is added after the map, so a newest-first walk meets it before the map and has
    // to get past it.
    KeypadDispatchCenter::getInstance()->addDelegate(stranger);
    step();

    engine::EventKeyboard menu(engine::EventKeyboard::KeyCode::KEY_MENU, false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&menu);
    // The map would have noted its name if the menu key had been offered to it.
    EXPECT_TRUE(_asked.empty());

    backKey();
    EXPECT_EQ(_asked, std::vector<std::string>{"map"});
    // The center is shared through getInstance(), so an entry put in by hand has to be taken out
    // by hand.
    KeypadDispatchCenter::getInstance()->removeDelegate(stranger);
}

TEST_F(KeypadDispatchCenterTest, ListHoldsDuplicatesAndRemovalTakesOneAtATime)
{
    KeypadDispatchCenter* center = KeypadDispatchCenter::getInstance();
    // The list may already hold entries, so the sizes are compared with this starting count and
    // not with fixed numbers.
    size_t before = center->getDelegates().size();
    LFLayer* layer = LFLayer::create();
    center->addDelegate(layer);
    center->addDelegate(layer);
    EXPECT_EQ(center->getDelegates().size(), before + 2);
    center->removeDelegate(layer);
    EXPECT_EQ(center->getDelegates().size(), before + 1);
    center->removeDelegate(layer);
    // Two entries were added and this is the third removal. It finds nothing of the layer left and
    // must not take another entry away.
    center->removeDelegate(layer);
    EXPECT_EQ(center->getDelegates().size(), before);
}

TEST_F(KeypadDispatchCenterTest, ScreenLeavesTheListWhenItGoesOffStage)
{
    LFLayer* map = screen("map", true);
    scene()->addChild(map);
    // No frame runs between addChild and this check, so the screen has to register while it is
    // being added.
    EXPECT_TRUE(KeypadDispatchCenter::getInstance()->getDelegates().contains(map));
    map->removeFromParent();
    EXPECT_FALSE(KeypadDispatchCenter::getInstance()->getDelegates().contains(map));
    backKey();
    EXPECT_TRUE(_asked.empty());
}

} // namespace
