// The item grids of the studios as the pack lays them out, opened as a child opens them: every tile the grid
// shows lies on the panel the grid sits on, none hanging over its edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>

#include "Classes/Scene/StudioScreenTest.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "Scene/DressUpScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/NailScene.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::Rect;
using engine::Vec2;

using Tap = std::function<void(const Vec2&)>;

struct Screen {
    const char* name;
    std::function<engine::Node*()> create;
    // What the player does to open the grid; returns the grid.
    std::function<GridView*(engine::Node* screen, const Tap& tap)> open;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.name;
}

GridView* makeUpGridOf(engine::Node* screen, const Tap& tap, int page)
{
    auto* studio = static_cast<MakeUpScene*>(screen);
    studio->getToolPages()->scrollToPage(page, true);
    tap(Vec2(-1, -1));
    Tool* tool = studio->getToolPages()->getTool(page, 1);
    if (!tool) return nullptr;
    tap(studio_test::centreOf(tool->getNormalSprite()));
    return studio->getGridView();
}

// The tab strip scrolled to its end, where the jewellery tabs are, and the tab tapped.
GridView* dressGridOf(engine::Node* screen, const Tap& tap, const std::string& name)
{
    auto* studio = static_cast<DressUpScene*>(screen);
    auto* strip = DressUpScene::findViewByName<engine::ui::ScrollView>(studio->getRootNode(), "dress_ScrollView");
    if (!strip) return nullptr;
    strip->scrollToBottom(0.1f, false);
    tap(Vec2(-1, -1));
    auto* tab = DressUpScene::findViewByName<engine::ui::CheckBox>(studio->getRootNode(), name);
    if (!tab) return nullptr;
    tap(tab->convertToWorldSpace(Vec2(tab->getContentSize().width / 2, tab->getContentSize().height / 2)));
    return studio->getCurrentTab() == name ? studio->getGridView() : nullptr;
}

const Screen kScreens[] = {
    {"makeup brows", [] { return static_cast<engine::Node*>(MakeUpScene::create()); },
     [](engine::Node* s, const Tap& tap) { return makeUpGridOf(s, tap, 2); }},
    {"makeup hair", [] { return static_cast<engine::Node*>(MakeUpScene::create()); },
     [](engine::Node* s, const Tap& tap) { return makeUpGridOf(s, tap, 10); }},
    {"dress-up tops", [] { return static_cast<engine::Node*>(DressUpScene::create()); },
     [](engine::Node* s, const Tap&) { return static_cast<DressUpScene*>(s)->getGridView(); }},
    // The jewellery shares the makeup studio's icons.
    {"dress-up earrings", [] { return static_cast<engine::Node*>(DressUpScene::create()); },
     [](engine::Node* s, const Tap& tap) { return dressGridOf(s, tap, "earrings"); }},
    {"dress-up necklaces", [] { return static_cast<engine::Node*>(DressUpScene::create()); },
     [](engine::Node* s, const Tap& tap) { return dressGridOf(s, tap, "necklace"); }},
    {"nail shapes", [] { return static_cast<engine::Node*>(NailScene::create()); },
     [](engine::Node* s, const Tap& tap) {
         auto* salon = static_cast<NailScene*>(s);
         salon->skipFullHandTool();
         tap(Vec2(-1, -1));
         return salon->getGridView();
     }},
};

Rect worldBox(engine::Node* node, const Rect& part)
{
    return node->getNodeToWorldAffineTransform().apply(part);
}

Rect wholeOf(engine::Node* node)
{
    return Rect(0, 0, node->getContentSize().width, node->getContentSize().height);
}

// The part of a sprite's picture that is drawn (more than a shade opaque), in the sprite's own points; the
// whole sprite when its picture is not a file of its own size.
Rect drawnPart(engine::Sprite* sprite)
{
    const Rect whole = wholeOf(sprite);
    engine::Texture2D* texture = sprite->getTexture();
    if (!texture || texture->getFilePath().empty()) return whole;
    engine::Image image;
    if (!image.initWithImageFile(texture->getFilePath()) || image.getWidth() != static_cast<int>(whole.size.width) ||
        image.getHeight() != static_cast<int>(whole.size.height))
        return whole;
    const int w = image.getWidth(), h = image.getHeight();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.getData()[(static_cast<size_t>(y) * w + x) * 4 + 3] <= 40) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return Rect();
    // Rows top first in the picture, y up in the sprite.
    return Rect(left, h - 1 - bottom, right - left + 1, bottom - top + 1);
}

bool shown(engine::Node* node)
{
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0 || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    return true;
}

Rect unite(const Rect& a, const Rect& b)
{
    if (a.size.width <= 0) return b;
    if (b.size.width <= 0) return a;
    const float minX = std::min(a.getMinX(), b.getMinX()), minY = std::min(a.getMinY(), b.getMinY());
    return Rect(minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX, std::max(a.getMaxY(), b.getMaxY()) - minY);
}

Rect intersect(const Rect& a, const Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX()), minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX()), maxY = std::min(a.getMaxY(), b.getMaxY());
    return maxX > minX && maxY > minY ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

// What a tile shows: its icon and, when picked, the frame round it.
void drawn(engine::Node* node, Rect* box)
{
    if (!shown(node)) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) *box = unite(*box, worldBox(sprite, drawnPart(sprite)));
    for (engine::Node* child : node->getChildren()) drawn(child, box);
}

std::string describe(const Rect& r)
{
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") - (" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return out.str();
}

using GridTilesOnPanelsTest = studio_test::PackScreenTest<MakeUpScene, Screen>;

TEST_P(GridTilesOnPanelsTest, EveryShownTileLiesOnItsPanel)
{
    _screen = GetParam().create();
    ASSERT_NE(_screen, nullptr);
    scene()->addChild(_screen);
    _clock.run(stage(), 240);
    GridView* grid = GetParam().open(_screen, [this](const Vec2& point) {
        if (point.x >= 0) tap(point);
        _clock.run(stage(), 90);
    });
    ASSERT_NE(grid, nullptr);
    _clock.run(stage(), 90);
    ASSERT_TRUE(shown(grid)) << "the grid is open";
    // The first item picked, so that its choose mark shows round it.
    engine::Node* first = grid->getItemNode(1);
    ASSERT_NE(first, nullptr);
    tap(first->convertToWorldSpace(Vec2(first->getContentSize().width / 2, first->getContentSize().height / 2)));
    _clock.run(stage(), 60);
    engine::Node* panel = grid->getParent();
    auto* panelPicture = dynamic_cast<engine::Sprite*>(panel);
    const Rect panelBox = worldBox(panel, panelPicture ? drawnPart(panelPicture) : wholeOf(panel));
    // The grid shows its tiles through its window only.
    const Rect window = worldBox(grid, wholeOf(grid));
    int tiles = 0;
    for (engine::Node* item : grid->getItems()) {
        Rect box;
        drawn(item, &box);
        box = intersect(box, window);
        if (box.size.width <= 0) continue;
        ++tiles;
        // Half a point of rounding.
        EXPECT_TRUE(box.getMinX() >= panelBox.getMinX() - 0.5f && box.getMaxX() <= panelBox.getMaxX() + 0.5f &&
                    box.getMinY() >= panelBox.getMinY() - 0.5f && box.getMaxY() <= panelBox.getMaxY() + 0.5f)
            << "a tile " << describe(box) << " hangs over its panel " << describe(panelBox);
    }
    EXPECT_GT(tiles, 1) << "tiles shown";
}

INSTANTIATE_TEST_SUITE_P(Screens, GridTilesOnPanelsTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
