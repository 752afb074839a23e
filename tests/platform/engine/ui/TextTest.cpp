/*
 * Checks that a text widget's size, colour and length follow its string, font and area. A font
 * that loads gives the widget a TrueTypeLabel as virtual renderer, and the tests cast to it to see
 * what was passed on; a font that fails leaves the renderer null and the size zero. Measured sizes
 * are compared by ratio or lower bound, so the tests do not hang on exact glyph widths.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "engine/label/TrueTypeLabel.h"
#include "platform/engine/ui/UiStage.h"

namespace {

using engine::Size;
using engine::TrueTypeLabel;
using engine::Vec2;
using engine::ui::Text;

const char* const kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextTest : public ui_test::UiStageTest {};

TEST_F(TextTest, TheSizeFollowsTheTextUntilAnAreaIsGiven)
{
    Text* text = Text::create("Hello", kFont, 20);
    // create returns a widget even when the font fails, so the renderer is what tells whether it
    // loaded.
    ASSERT_NE(text->getVirtualRenderer(), nullptr) << "the setup's font is missing: " << kFont;
    const Size one = text->getContentSize();
    EXPECT_GT(one.width, 20.0f);
    EXPECT_GT(one.height, 10.0f);
    text->setString("Hello Hello");
    // Two words and a space should more than double the width; 1.8 leaves some slack.
    EXPECT_GT(text->getContentSize().width, one.width * 1.8f);
    text->setFontSize(40);
    EXPECT_GT(text->getContentSize().height, one.height * 1.8f);

    // An area keeps its size; the text wraps and centres in it.
    text->setTextAreaSize(Size(100, 200));
    text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    EXPECT_EQ(text->getContentSize(), Size(100, 200));
    auto* label = static_cast<TrueTypeLabel*>(text->getVirtualRenderer());
    EXPECT_EQ(label->getDimensions(), Size(100, 200));
    EXPECT_GE(label->getLineCount(), 2);
    // The middle of the 100 x 200 area.
    EXPECT_EQ(label->getPosition(), Vec2(50, 100));
}

TEST_F(TextTest, ColourFontAndLengthInCharacters)
{
    Text* text = Text::create("\xe4\xbd\xa0\xe5\xa5\xbd!", kFont, 20); // two Chinese characters and "!"
    EXPECT_EQ(text->getStringLength(), 3u);
    text->setTextColor(engine::Color4B(1, 2, 3, 255));
    auto* label = static_cast<TrueTypeLabel*>(text->getVirtualRenderer());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getString(), text->getString());
}

TEST_F(TextTest, AMissingFontIsLoggedAndTheStringKept)
{
    testing_support::LogCapture log;
    Text* text = Text::create("kept", "fonts/no-such-font.ttf", 20);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(log.contains("no-such-font.ttf"));
    EXPECT_EQ(text->getVirtualRenderer(), nullptr);
    EXPECT_EQ(text->getString(), "kept");
    EXPECT_EQ(text->getContentSize(), Size::ZERO);
    // A font that loads later brings the text.
    text->setFontName(kFont);
    EXPECT_NE(text->getVirtualRenderer(), nullptr);
    EXPECT_GT(text->getContentSize().width, 0.0f);
    scene()->addChild(text);
    // Runs one frame with the label that was made late, now that it is in the scene.
    step();
}

} // namespace
