// The buttons of the hub and the four studios as the pack lays them out, after each screen's entry: no
// button covers another or the candy bar, and none leaves the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Scene/StudioScreenTest.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Scene/CakeScene.h"
#include "Scene/DressUpScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/MapScene.h"
#include "Scene/NailScene.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/NodeSearch.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "rewards/GiftCenterProgressView.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct Screen {
    const char* name;
    std::function<engine::Node*()> create;
    // What the player does on the screen before it is looked at: the tool tapped, say.
    std::function<void(engine::Node* screen, const std::function<void(const Vec2&)>& tap)> play;
};

void noPlay(engine::Node*, const std::function<void(const Vec2&)>&) {}

// The cream tool on the second page, with its colour panel beside the buttons.
void tapTheCreamTool(engine::Node* screen, const std::function<void(const Vec2&)>& tap)
{
    ToolPageControl* pages = static_cast<CakeScene*>(screen)->getToolPages();
    ASSERT_NE(pages, nullptr);
    pages->scrollToPage(2, true);
    tap(Vec2(-1, -1));
    Tool* cream = pages->getTool(2, 2);
    ASSERT_NE(cream, nullptr);
    tap(studio_test::centreOf(cream->getNormalSprite()));
}

const Screen kScreens[] = {
    {"hub", [] { return static_cast<engine::Node*>(MapScene::create()); }, noPlay},
    {"makeup", [] { return static_cast<engine::Node*>(MakeUpScene::create()); }, noPlay},
    {"dress-up", [] { return static_cast<engine::Node*>(DressUpScene::create()); }, noPlay},
    {"nail", [] { return static_cast<engine::Node*>(NailScene::create()); }, noPlay},
    {"cupcake", [] { return static_cast<engine::Node*>(CakeScene::create()); }, noPlay},
    {"cupcake cream", [] { return static_cast<engine::Node*>(CakeScene::create()); }, tapTheCreamTool},
};

struct Box {
    std::string name;
    Rect rect;
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << box.name << " (" << box.rect.getMinX() << ", " << box.rect.getMinY() << ") - (" << box.rect.getMaxX()
               << ", " << box.rect.getMaxY() << ")";
}

Rect worldBox(engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldAffineTransform().apply(Rect(0, 0, size.width, size.height));
}

// Seen by the player: the node and every parent shown, none of them faded out or scaled to nothing.
bool shown(engine::Node* node)
{
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0 || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    }
    return true;
}

Rect unite(const Rect& a, const Rect& b)
{
    if (a.size.width <= 0) return b;
    const float minX = std::min(a.getMinX(), b.getMinX()), minY = std::min(a.getMinY(), b.getMinY());
    return Rect(minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX, std::max(a.getMaxY(), b.getMaxY()) - minY);
}

// What the candy bar shows: its back, its star and its gift.
void pictures(engine::Node* node, Rect* box)
{
    if (!shown(node)) return;
    if (dynamic_cast<engine::ui::ImageView*>(node) || dynamic_cast<engine::ui::Button*>(node) ||
        dynamic_cast<engine::Sprite*>(node)) {
        *box = unite(*box, worldBox(node));
    }
    for (engine::Node* child : node->getChildren()) pictures(child, box);
}

// Buttons, the candy bar as one box (the buttons inside it are its own), and the words shown.
void collect(engine::Node* node, std::vector<Box>* buttons, std::vector<Box>* words)
{
    if (!shown(node)) return;
    if (dynamic_cast<GiftCenterProgressView*>(node)) {
        Rect bar;
        pictures(node, &bar);
        buttons->push_back({"candy bar", bar});
        return;
    }
    // A scrolling strip's own items pass under its edges.
    if (dynamic_cast<engine::ui::ScrollView*>(node)) return;
    if (dynamic_cast<engine::ui::Button*>(node) || dynamic_cast<engine::ui::CheckBox*>(node))
        buttons->push_back({node->getName(), worldBox(node)});
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) {
        if (!text->getString().empty()) words->push_back({"\"" + text->getString() + "\"", worldBox(node)});
    }
    for (engine::Node* child : node->getChildren()) collect(child, buttons, words);
}

using ButtonsOnScreenTest = studio_test::PackScreenTest<MakeUpScene, Screen>;

TEST_P(ButtonsOnScreenTest, NoButtonCoversAnotherOrTheCandyBarNorLeavesTheScreen)
{
    _screen = GetParam().create();
    ASSERT_NE(_screen, nullptr);
    scene()->addChild(_screen);
    // The entry: transitions, the bar's buttons growing in, the panels sliding in.
    _clock.run(stage(), 240);
    GetParam().play(_screen, [this](const Vec2& point) {
        // A point off the screen only lets the frames run.
        if (point.x >= 0) tap(point);
        _clock.run(stage(), 90);
    });

    std::vector<Box> shown;
    std::vector<Box> words;
    collect(_screen, &shown, &words);
    // Panels parked off the screen until they slide in are not seen.
    std::vector<Box> boxes;
    for (const Box& box : shown) {
        if (box.rect.getMaxX() > 0 && box.rect.getMinX() < 640 && box.rect.getMaxY() > 0 && box.rect.getMinY() < 960)
            boxes.push_back(box);
    }
    std::ostringstream all;
    for (const Box& box : boxes) all << "\n  " << box;
    SCOPED_TRACE("on the screen:" + all.str());
    EXPECT_GE(boxes.size(), 3u);
    // Half a point of rounding at the edges; words keep a few points off them.
    constexpr float kSlack = 0.5f;
    constexpr float kWordMargin = 4.0f;
    const auto inside = [](const Rect& r, float margin) {
        return r.getMinX() >= margin && r.getMinY() >= margin && r.getMaxX() <= 640 - margin &&
               r.getMaxY() <= 960 - margin;
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& r = boxes[i].rect;
        EXPECT_TRUE(inside(r, -kSlack)) << boxes[i] << " leaves the screen";
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& o = boxes[j].rect;
            const float across = std::min(r.getMaxX(), o.getMaxX()) - std::max(r.getMinX(), o.getMinX());
            const float up = std::min(r.getMaxY(), o.getMaxY()) - std::max(r.getMinY(), o.getMinY());
            EXPECT_FALSE(across > kSlack && up > kSlack) << boxes[i] << " overlaps " << boxes[j];
        }
    }
    for (const Box& word : words) EXPECT_TRUE(inside(word.rect, kWordMargin)) << word << " touches the edge";
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonsOnScreenTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
