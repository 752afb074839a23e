#include "engine/ui/Helper.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Helper;
using engine::ui::HorizontalPin;
using engine::ui::Layout;
using engine::ui::LayoutParameter;
using engine::ui::Margin;
using engine::ui::PositionType;
using engine::ui::SizeType;
using engine::ui::VerticalPin;
using engine::ui::Widget;

LayoutParameter* pins(HorizontalPin h, VerticalPin v, const Margin& margin)
{
    LayoutParameter* parameter = LayoutParameter::create();
    parameter->setHorizontalPin(h);
    parameter->setVerticalPin(v);
    parameter->setMargin(margin);
    return parameter;
}

Widget* named(Widget* widget, const char* name)
{
    widget->setName(name);
    return widget;
}

// A screen as a layout file gives it: a root node the size of the screen with widgets placed in
// percent, pinned to edges, stretched, nested, and behind a plain node.
struct Screen {
    Node* root;
    Layout* bar;
    Widget* icon;
    Button* close;
    Widget* title;
    Widget* fixed;
    Widget* inGroup;

    Screen()
    {
        root = Node::create();
        root->retain();

        // A bottom bar a quarter of the screen high, 20 points in from each side, 10 up from the bottom.
        bar = Layout::create();
        bar->setSizeType(SizeType::PERCENT);
        bar->setSizePercent(Vec2(1.0f, 0.25f));
        bar->setLayoutParameter(pins(HorizontalPin::BOTH, VerticalPin::BOTTOM, Margin(20, 0, 20, 10)));
        root->addChild(named(bar, "bar"));
        // In the middle of the bar, whatever the bar's size.
        icon = Widget::create();
        icon->setPositionType(PositionType::PERCENT);
        icon->setPositionPercent(Vec2(0.5f, 0.5f));
        bar->addChild(named(icon, "icon"));

        // A 60 x 60 close button 20 points from the right and 30 from the top.
        close = Button::create();
        close->setContentSize(Size(60, 60));
        close->setLayoutParameter(pins(HorizontalPin::RIGHT, VerticalPin::TOP, Margin(0, 30, 20, 0)));
        root->addChild(named(close, "btn_close"));

        title = Widget::create();
        title->setPositionType(PositionType::PERCENT);
        title->setPositionPercent(Vec2(0.5f, 0.9f));
        root->addChild(named(title, "title"));

        fixed = Widget::create();
        fixed->setPosition(Vec2(100, 100));
        root->addChild(named(fixed, "fixed"));

        Node* group = Node::create();
        group->setContentSize(Size(200, 100));
        root->addChild(group);
        inGroup = Widget::create();
        inGroup->setPositionType(PositionType::PERCENT);
        inGroup->setPositionPercent(Vec2(0.25f, 0.5f));
        inGroup->setSizeType(SizeType::PERCENT);
        inGroup->setSizePercent(Vec2(0.5f, 0.5f));
        group->addChild(named(inGroup, "inGroup"));
    }
    ~Screen() { root->release(); }
};

// No frame loop runs here: the pool is drained by hand after each test.
class LayoutPass : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(LayoutPass, PlacesPercentPinnedAndStretchedWidgetsForEachScreenSize)
{
    struct Case {
        float width;
        float height;
    };
    const Case sizes[] = {{960, 640}, {1136, 640}, {960, 640}};
    Screen screen;
    // The same tree laid out again for each size, as when the visible size changes.
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.width);
        screen.root->setContentSize(Size(c.width, c.height));
        Helper::doLayout(screen.root);

        EXPECT_EQ(screen.bar->getContentSize(), Size(c.width - 40, c.height * 0.25f));
        EXPECT_EQ(screen.bar->getPosition(), Vec2(20, 10));
        EXPECT_EQ(screen.icon->getPosition(), Vec2((c.width - 40) * 0.5f, c.height * 0.125f));
        EXPECT_EQ(screen.close->getPosition(), Vec2(c.width - 20 - 30, c.height - 30 - 30));
        EXPECT_EQ(screen.close->getContentSize(), Size(60, 60));
        EXPECT_EQ(screen.title->getPosition(), Vec2(c.width * 0.5f, c.height * 0.9f));
        EXPECT_EQ(screen.fixed->getPosition(), Vec2(100, 100));
        EXPECT_EQ(screen.inGroup->getPosition(), Vec2(50, 50));
        EXPECT_EQ(screen.inGroup->getContentSize(), Size(100, 50));
    }
}

TEST_F(LayoutPass, AResizedPanelLaysOutItsOwnChildrenAtOnce)
{
    Layout* panel = Layout::create();
    panel->retain();
    Widget* half = Widget::create();
    half->setSizeType(SizeType::PERCENT);
    half->setSizePercent(Vec2(0.5f, 1.0f));
    half->setLayoutParameter(pins(HorizontalPin::RIGHT, VerticalPin::NONE, Margin()));
    half->setAnchorPoint(Vec2::ZERO);
    panel->addChild(half);
    panel->setContentSize(Size(300, 40));
    EXPECT_EQ(half->getContentSize(), Size(150, 40));
    EXPECT_EQ(half->getPosition(), Vec2(150, 0));
    panel->setContentSize(Size(100, 40));
    EXPECT_EQ(half->getPosition(), Vec2(50, 0));
    panel->release();
}

TEST_F(LayoutPass, AnAbsoluteWidgetKeepsItsPercentInStepWithItsPosition)
{
    Layout* panel = Layout::create();
    panel->retain();
    panel->setContentSize(Size(200, 100));
    Widget* widget = Widget::create();
    panel->addChild(widget);
    widget->setPosition(Vec2(50, 25));
    EXPECT_EQ(widget->getPositionPercent(), Vec2(0.25f, 0.25f));
    // Switching to percent keeps the widget where it is, and follows the parent from then on.
    widget->setPositionType(PositionType::PERCENT);
    panel->setContentSize(Size(400, 200));
    EXPECT_EQ(widget->getPosition(), Vec2(100, 50));
    panel->release();
}

TEST_F(LayoutPass, LookupsSearchDepthFirstFromTheRoot)
{
    Screen screen;
    auto* rootWidget = Layout::create();
    rootWidget->retain();
    Layout* first = Layout::create();
    Widget* deep = named(Widget::create(), "target");
    first->addChild(deep);
    rootWidget->addChild(first);
    Widget* shallowLater = named(Widget::create(), "target");
    shallowLater->setTag(7);
    rootWidget->addChild(shallowLater);

    EXPECT_EQ(Helper::seekWidgetByName(rootWidget, "target"), deep);
    EXPECT_EQ(Helper::seekWidgetByTag(rootWidget, 7), shallowLater);
    EXPECT_EQ(Helper::seekWidgetByName(rootWidget, "none"), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(screen.root, "inGroup"), screen.inGroup);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "target"), nullptr);
    Helper::doLayout(nullptr);
    rootWidget->release();
}

} // namespace
