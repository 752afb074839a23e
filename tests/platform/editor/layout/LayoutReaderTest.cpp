/*
 * Reads layouts from data files, temporary files and strings and checks the node trees, widgets,
 * sounds and timelines that come out. The fixture's find looks a node up by name and casts it to
 * the wanted kind, and the checks then compare its values with the expected ones. Bad input is
 * judged on two sides, by what is returned or left at its default and by what the log says, so a
 * LogCapture has to be alive before the read it watches. The last two tests compare one read that
 * gives both tree and timeline with separate reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "LayoutFixture.h"
#include "editor/layout/AudioComponent.h"
#include "editor/layout/LayoutNodeInfo.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/NodeSearch.h"
#include "editor/layout/Timeline.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/UIWidgets.h"
#include "support/FileReads.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::editor::AudioComponent;
using engine::editor::findNodeByName;
using engine::editor::LayoutNodeInfo;
using engine::editor::LayoutReader;
using testing_support::LogCapture;
namespace ui = engine::ui;

// The button title and the text of widgets.csb are both expected to report this path as their font
// name, so it changes together with that file.
const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Adds a typed lookup to the shared layout fixture. A failed lookup is recorded but does not end
// the test, because a fatal gtest assertion needs a function returning void; callers therefore
// assert on the pointer before they use it.
class LayoutReaderTest : public layout_test::LayoutFixture {
protected:
    // The node of that name and kind in the tree, failing the test when it is not there.
    template <class T>
    T* find(Node* root, const std::string& name)
    {
        // The cast of a null pointer is null again, so an absent node and one of another kind fail
        // alike, with the name in the message.
        T* node = dynamic_cast<T*>(findNodeByName(root, name));
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
};

TEST_F(LayoutReaderTest, EveryWidgetKindReadsBackWithItsNamesAndValues)
{
    // In place before the read, since the kind the reader does not know is logged while the tree
    // is built.
    LogCapture logs;
    Node* root = LayoutReader::createNode("widgets.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(320, 480));
    // Counts direct children only: nodes inside the panel, the scroll view and the pages are left
    // out. The nodes this test looks up from the root number seventeen too, and adding one at the
    // top of widgets.csb changes the count.
    EXPECT_EQ(root->getChildrenCount(), 17u);

    auto* spriteFile = find<engine::Sprite>(root, "sprite_file");
    ASSERT_NE(spriteFile, nullptr);
    EXPECT_EQ(spriteFile->getTag(), 11);
    EXPECT_EQ(spriteFile->getContentSize(), Size(24, 24));
    EXPECT_EQ(spriteFile->getPosition(), Vec2(40, 440));
    EXPECT_FLOAT_EQ(spriteFile->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(spriteFile->getScaleY(), 1.5f);
    EXPECT_FLOAT_EQ(spriteFile->getRotation(), 30.0f);
    EXPECT_EQ(spriteFile->getOpacity(), 200);
    EXPECT_EQ(spriteFile->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(spriteFile->getLocalZOrder(), 3);
    EXPECT_TRUE(spriteFile->isCascadeOpacityEnabled());

    auto* spriteFrame = find<engine::Sprite>(root, "sprite_frame");
    ASSERT_NE(spriteFrame, nullptr);
    EXPECT_EQ(spriteFrame->getContentSize(), Size(16, 16));
    EXPECT_EQ(spriteFrame->getTextureRect().origin, Vec2(16, 0));
    EXPECT_TRUE(spriteFrame->isFlippedX());
    EXPECT_EQ(spriteFrame->getAnchorPoint(), Vec2(0, 1));

    auto* sparkle = find<engine::ParticleSystem>(root, "sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), Vec2(120, 440));

    auto* play = find<ui::Button>(root, "btn_play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getNormalFile(), "btn_normal.png");
    EXPECT_EQ(play->getPressedFile(), "btn_pressed.png");
    EXPECT_EQ(play->getDisabledFile(), "btn_disabled.png");
    EXPECT_EQ(play->getContentSize(), Size(40, 20));
    EXPECT_TRUE(play->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(play->getZoomScale(), 0.2f);
    EXPECT_EQ(play->getTitleText(), "Play");
    EXPECT_EQ(play->getTitleFontName(), kFont);
    EXPECT_FLOAT_EQ(play->getTitleFontSize(), 14.0f);
    EXPECT_EQ(play->getTitleColor(), Color3B(255, 255, 0));
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_TRUE(play->isEnabled());

    auto* locked = find<ui::Button>(root, "btn_locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_FALSE(locked->isBright());
    EXPECT_FALSE(locked->isSwallowTouches());

    auto* music = find<ui::CheckBox>(root, "btn_music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isSelected());
    EXPECT_TRUE(music->isTouchEnabled());
    EXPECT_EQ(music->getContentSize(), Size(16, 16));

    auto* volume = find<ui::Slider>(root, "volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->getMaxPercent(), 200);
    // The percent counts against the maximum of 200, so 150 is three quarters of the track and
    // must not be cut to 100.
    EXPECT_EQ(volume->getPercent(), 150);
    EXPECT_EQ(volume->getContentSize(), Size(60, 8));

    auto* text = find<ui::Text>(root, "Text_1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_EQ(text->getFontName(), kFont);
    EXPECT_FLOAT_EQ(text->getFontSize(), 18.0f);
    EXPECT_EQ(text->getTextColor(), Color4B(10, 20, 30, 200));
    EXPECT_EQ(text->getTextHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(text->getTextVerticalAlignment(), engine::TextVAlignment::Bottom);
    EXPECT_EQ(text->getTextAreaSize(), Size(120, 40));
    EXPECT_FALSE(text->isTouchEnabled());

    auto* field = find<ui::TextField>(root, "name_field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8);
    EXPECT_TRUE(field->isPasswordEnabled());
    // Password mode does not change the stored string, which reads back as plain text.
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_FLOAT_EQ(field->getFontSize(), 16.0f);

    auto* score = find<ui::TextAtlas>(root, "score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "3210");
    EXPECT_EQ(score->getCharMapFile(), "image.png");

    auto* icon = find<ui::ImageView>(root, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureFile(), "image.png");
    // A size in the file stretches the picture.
    EXPECT_EQ(icon->getContentSize(), Size(48, 48));
    EXPECT_FALSE(icon->isIgnoreContentAdaptWithSize());
    auto* iconFrame = find<ui::ImageView>(root, "icon_frame");
    ASSERT_NE(iconFrame, nullptr);
    EXPECT_EQ(iconFrame->getContentSize(), Size(16, 16));

    auto* bar = find<ui::LoadingBar>(root, "LoadingBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.0f);
    EXPECT_EQ(bar->getTextureFile(), "bar.png");

    auto* panel = find<ui::Layout>(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(0, 0, 255));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(panel->isClippingEnabled());
    // Percent position and pinned margins are applied for the file's sizes.
    EXPECT_EQ(panel->getPositionType(), ui::PositionType::PERCENT);
    // With the root's 320 x 480 this is 50% across and 30% up: 0.5 x 320 = 160 and 0.3 x 480 =
    // 144.
    EXPECT_EQ(panel->getPosition(), Vec2(160, 144));
    auto* innerIcon = find<ui::ImageView>(panel, "inner_icon");
    ASSERT_NE(innerIcon, nullptr);
    ASSERT_NE(innerIcon->getLayoutParameter(), nullptr);
    EXPECT_EQ(innerIcon->getLayoutParameter()->getMargin(), ui::Margin(0, 5, 5, 0));
    EXPECT_EQ(innerIcon->getPosition(), Vec2(95, 55));

    auto* scroll = find<ui::ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(scroll->getContentSize(), Size(100, 100));
    // The inner container is 200 wider than the view and equally high, which leaves room to move
    // along x alone, as the direction says.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 100));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isInertiaScrollEnabled());
    // Children of the scroll view end up in its inner container, so the lookup goes there and not
    // to the scroll view itself.
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("scroll_btn"), nullptr);

    auto* pages = find<ui::PageView>(root, "PageView");
    ASSERT_NE(pages, nullptr);
    // Fatal on a mismatch, because the pages are fetched by index right after.
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getPage(0)->getName(), "page_1");
    EXPECT_EQ(pages->getPage(1)->getName(), "page_2");
    EXPECT_EQ(pages->getPage(0)->getBackGroundImageFile(), "panel_bg.png");
    EXPECT_NE(findNodeByName(pages->getPage(1), "page_2_icon"), nullptr);
    EXPECT_TRUE(pages->isUsingCustomScrollThreshold());
    EXPECT_FLOAT_EQ(pages->getCustomScrollThreshold(), 30.0f);

    // An unknown kind is a plain node and keeps its children.
    Node* mystery = findNodeByName(root, "mystery");
    ASSERT_NE(mystery, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Widget*>(mystery), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(mystery), nullptr);
    EXPECT_EQ(mystery->getPosition(), Vec2(5, 6));
    Node* mysteryChild = mystery->getChildByName("mystery_child");
    ASSERT_NE(mysteryChild, nullptr);
    EXPECT_EQ(LayoutNodeInfo::getActionTag(mysteryChild), 42);
    EXPECT_EQ(LayoutNodeInfo::getActionTag(mystery), LayoutNodeInfo::kNoActionTag);
    EXPECT_TRUE(logs.contains("Sparkler3000"));
}

TEST_F(LayoutReaderTest, WidgetSoundIsTheComponentOfItsAudioChild)
{
    Node* root = LayoutReader::createNode("widgets.csb");
    ASSERT_NE(root, nullptr);
    // The silent backend goes in before the first play, so the calls are recorded for the checks
    // below and no sound device is needed.
    auto* backend = engine::AudioEngine::getInstance()->useSilentBackend();

    // What the screens do: the node named after the widget with "_Audio", and its component of that name.
    for (const char* widget : {"btn_play", "btn_music"}) {
        std::string soundName = std::string(widget) + AudioComponent::kNameSuffix;
        // The search starts at the widget, so the sound must hang below its own button: btn_play
        // leads to btn_play_Audio. The component on that node carries the same name again.
        Node* holder = findNodeByName(findNodeByName(root, widget), soundName);
        ASSERT_NE(holder, nullptr) << soundName;
        auto* sound = dynamic_cast<AudioComponent*>(holder->getComponent(soundName));
        ASSERT_NE(sound, nullptr) << soundName;
        EXPECT_NE(sound->play(), engine::AudioEngine::kNoSound);
    }

    auto plays = backend->getCalls(engine::AudioCall::Kind::PlayEffect);
    // Calls come in the order of the loop, btn_play first and btn_music second; the count is
    // asserted before the entries are indexed.
    ASSERT_EQ(plays.size(), 2u);
    // Matched as a part of the path, so a folder in front of it does not matter.
    EXPECT_NE(plays[0].path.find("sounds/ui/bt_common.mp3"), std::string::npos);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);
    EXPECT_NE(plays[1].path.find("sounds/ui/switch.mp3"), std::string::npos);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].gain, 1.0f);

    // Widgets without a sound have no such child.
    EXPECT_EQ(findNodeByName(root, "btn_locked_Audio"), nullptr);
}

TEST_F(LayoutReaderTest, OlderWidgetFileIsTheSameFormat)
{
    // The root has to be of a widget kind for this read; here it is 200 x 100 with btn_ok at its
    // centre, (100, 50).
    ui::Widget* widget = LayoutReader::createWidget("widget_root.json");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getName(), "older_panel");
    EXPECT_EQ(widget->getContentSize(), Size(200, 100));
    auto* ok = dynamic_cast<ui::Button*>(widget->getChildByName("btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Vec2(100, 50));
    EXPECT_NE(dynamic_cast<ui::Text*>(widget->getChildByName("message")), nullptr);

    // A tree whose root is no widget is not one.
    LogCapture logs;
    // popup.csb does read as a node tree in other tests, so the null comes from the kind of its
    // root and not from a file that cannot be read.
    EXPECT_EQ(LayoutReader::createWidget("popup.csb"), nullptr);
    EXPECT_TRUE(logs.contains("not a widget"));
}

TEST_F(LayoutReaderTest, UnreadableFilesGiveNull)
{
    testing_support::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    struct Case {
        const char* file;
        const char* content;
    };
    // Each case is unusable in its own way: text cut off in the middle, valid JSON that is no
    // object, an object without a node, a node that is a number, and bytes that are not JSON at
    // all.
    const Case cases[] = {
        {"broken.csb", R"({"node": {"name": "a", "children": [)"},
        {"list.csb", "[1, 2, 3]"},
        {"rootless.csb", R"({"version": 1, "timeline": {}})"},
        {"scalar_root.csb", R"({"node": 12})"},
        {"binary.csb", "\x89PNG\r\n\x1a\n\x01\x02"},
    };
    for (const Case& c : cases) {
        // A failed write must end the test: reading an absent file gives null as well, and the
        // case would then prove nothing about its content.
        ASSERT_TRUE(files->writeStringToFile(c.content, dir.file(c.file)));
        // A new capture for each case, so that a message about one file cannot stand in for
        // another.
        LogCapture logs;
        EXPECT_EQ(LayoutReader::createNode(dir.file(c.file)), nullptr) << c.file;
        EXPECT_TRUE(logs.contains(c.file)) << c.file;
    }
    LogCapture logs;
    EXPECT_EQ(LayoutReader::createNode("no_such_layout.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createWidget("no_such_layout.csb"), nullptr);
    EXPECT_TRUE(logs.contains("no_such_layout.csb"));
}

TEST_F(LayoutReaderTest, BadValuesAreLoggedAndLeftAtTheirDefaults)
{
    LogCapture logs;
    // The values are wrong in kind, in range or in length: a string for a position, 300 where 255
    // is the most, a fraction for a tag, two parts for a colour of three.
    Node* node = LayoutReader::createNodeFromString(R"({"node": {
        "name": "n", "position": "here", "opacity": 300, "scale": "big", "rotation": null, "tag": 1.5,
        "color": [1, 2], "visible": "yes", "kind": 7, "children": 5 }})",
                                                    "bad_values.csb");
    ASSERT_NE(node, nullptr);
    // One good value among nine bad ones: a refused entry must not stop the others from being
    // read.
    EXPECT_EQ(node->getName(), "n");
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getTag(), Node::kInvalidTag);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getChildrenCount(), 0u);
    // Keys are looked for with their quotes, so that "tag" matches a message naming that key and
    // not a longer word containing it.
    for (const char* key :
         {"position", "opacity", "scale", "rotation", "tag", "color", "visible", "kind", "children"}) {
        EXPECT_TRUE(logs.contains(std::string("\"") + key + "\"")) << key;
    }

    // Missing pictures and particle files keep the node, with its name and children.
    Node* tree = LayoutReader::createNodeFromString(R"({"node": {"children": [
        { "kind": "Sprite", "name": "ghost_sprite", "picture": "nope.png" },
        { "kind": "Button", "name": "ghost_button", "normal": { "frame": "nope.png", "sheet": "nope.plist" } },
        { "kind": "Particle", "name": "ghost_particle", "file": "nope.plist", "children": [ { "name": "kept" } ] },
        { "name": "mute", "audio": { "loop": true } },
        "not a node" ]}})",
                                                    "missing_assets.csb");
    ASSERT_NE(tree, nullptr);
    // Five entries were given; the string is dropped and the four objects stay, whatever assets
    // they lack.
    EXPECT_EQ(tree->getChildrenCount(), 4u);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(tree->getChildByName("ghost_sprite")), nullptr);
    EXPECT_NE(dynamic_cast<ui::Button*>(tree->getChildByName("ghost_button")), nullptr);
    Node* particle = tree->getChildByName("ghost_particle");
    ASSERT_NE(particle, nullptr);
    EXPECT_NE(particle->getChildByName("kept"), nullptr);
    // The audio entry has no file, so no component is added, but the node remains.
    EXPECT_EQ(tree->getChildByName("mute")->getComponent("mute"), nullptr);
    EXPECT_TRUE(logs.contains("nope.png"));
    EXPECT_TRUE(logs.contains("nope.plist"));
    EXPECT_TRUE(logs.contains("audio without a file"));
    EXPECT_TRUE(logs.contains("not an object"));
}

TEST_F(LayoutReaderTest, NestingStopsAtTheDepthLimit)
{
    std::string document = R"({"node": )";
    const int levels = LayoutReader::kMaxDepth + 10;
    // Opens all levels first and closes them afterwards around an empty innermost node. With two
    // levels the text would be {"node": {"name": "level0", "children": [{"name": "level1",
    // "children": [{}]}]}}.
    for (int i = 0; i < levels; ++i) document += R"({"name": "level)" + std::to_string(i) + R"(", "children": [)";
    document += "{}";
    for (int i = 0; i < levels; ++i) document += "]}";
    document += "}";

    LogCapture logs;
    Node* root = LayoutReader::createNodeFromString(document, "deep.csb");
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // No node here has more than one child, so following the first child measures the whole tree.
    // The root counts as 0; uncut, the chain would give kMaxDepth + 10, and with the limit
    // kMaxDepth + 1 nodes remain.
    for (Node* node = root; node->getChildrenCount() > 0; node = node->getChildren().at(0)) ++depth;
    EXPECT_EQ(depth, LayoutReader::kMaxDepth);
    EXPECT_TRUE(logs.contains("deeper than"));
}

} // namespace

TEST_F(LayoutReaderTest, ALayoutReadOnceGivesTheSameTreeAndTimelineAsTwoReads)
{
    LayoutReader::Layout once;
    Node* twiceNode = nullptr;
    engine::editor::Timeline* twiceTimeline = nullptr;
    {
        // Counts the reads of popup.csb inside this block; the later checks work on what is
        // already built.
        testing_support::FileReads reads("/popup.csb");
        once = LayoutReader::createLayout("popup.csb");
        EXPECT_EQ(reads.count(), 1);
        twiceNode = LayoutReader::createNode("popup.csb");
        twiceTimeline = LayoutReader::createTimeline("popup.csb");
        // The counter runs on: one read for the layout, one for the node and one for the timeline
        // make three.
        EXPECT_EQ(reads.count(), 3);
    }
    ASSERT_NE(once.node, nullptr);
    ASSERT_NE(once.timeline, nullptr);
    ASSERT_NE(twiceNode, nullptr);
    ASSERT_NE(twiceTimeline, nullptr);

    // Frames of "in" and of "standby": the layout read once moves exactly as the one read twice.
    once.node->runAction(once.timeline);
    // Nothing steps these actions here; the playheads move only by the jumps below, so both trees
    // show the same frame at each comparison.
    twiceNode->runAction(twiceTimeline);
    for (int frame : {0, 15, 20, 30, 61, 70}) {
        SCOPED_TRACE(frame);
        // A refused jump would leave both trees where they were, and they could then compare equal
        // for the wrong reason, hence the assertion.
        ASSERT_TRUE(once.timeline->gotoFrameAndPause(frame));
        ASSERT_TRUE(twiceTimeline->gotoFrameAndPause(frame));
        for (const char* name : {"bg", "star", "icon", "dot"}) {
            Node* a = find<Node>(once.node, name);
            Node* b = find<Node>(twiceNode, name);
            ASSERT_TRUE(a && b) << name;
            EXPECT_EQ(a->getPosition(), b->getPosition()) << name;
            EXPECT_FLOAT_EQ(a->getScaleX(), b->getScaleX()) << name;
            EXPECT_FLOAT_EQ(a->getRotation(), b->getRotation()) << name;
            EXPECT_EQ(a->getOpacity(), b->getOpacity()) << name;
            EXPECT_EQ(a->isVisible(), b->isVisible()) << name;
        }
    }
    // The frames do move the tree: the playhead is not standing still.
    Node* star = find<Node>(once.node, "star");
    once.timeline->gotoFrameAndPause(0);
    float startRotation = star->getRotation();
    Vec2 startPosition = star->getPosition();
    once.timeline->gotoFrameAndPause(15);
    EXPECT_TRUE(star->getRotation() != startRotation || star->getPosition() != startPosition);
}

// A layout without a timeline is no failed read: its tree is returned with a null timeline. A
// missing file gives null for both.
TEST_F(LayoutReaderTest, ALayoutReadOnceWithoutATimelineOrFileGivesNullWhereTheSingleReadsDo)
{
    LogCapture logs;
    LayoutReader::Layout widgets = LayoutReader::createLayout("widgets.csb");
    EXPECT_NE(widgets.node, nullptr);
    EXPECT_EQ(widgets.timeline, nullptr);
    EXPECT_EQ(LayoutReader::createTimeline("widgets.csb"), nullptr);
    LayoutReader::Layout missing = LayoutReader::createLayout("no_such_layout.csb");
    EXPECT_EQ(missing.node, nullptr);
    EXPECT_EQ(missing.timeline, nullptr);
    EXPECT_TRUE(logs.contains("no_such_layout.csb"));
}
