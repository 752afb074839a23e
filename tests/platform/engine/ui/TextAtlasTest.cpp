/*
 * Builds text from a grid picture of digits and checks which cell each character's sprite shows
 * and where it stands. One test draws its own map and reads the sprites back through the virtual
 * renderer. The other names a map that cannot be loaded and checks that the text object still
 * comes back with its string but no sprites.
 */
#include "engine/ui/TextAtlas.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::ui::TextAtlas;

class TextAtlasTest : public ui_test::UiStageTest {};

TEST_F(TextAtlasTest, EachCharacterShowsItsCellOfTheMap)
{
    testing_support::TempDir dir;
    // Digits 0-9 in cells of 10 x 16, five to a row.
    const std::string map = dir.file("digits.png");
    ASSERT_TRUE(testing_support::writePicture(map, 50, 32, [](int x, int y) {
        return engine::Color4B(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8), 0, 255);
    }));
    TextAtlas* atlas = TextAtlas::create("307", map, 10, 16, "0");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(30, 16));
    engine::Node* glyphs = atlas->getVirtualRenderer();
    // Stops here if the count is off, since the loop below indexes three children.
    ASSERT_EQ(glyphs->getChildrenCount(), 3u);
    // "0" is cell 0, so "7" is cell 7: row 7 / 5 = 1, column 7 % 5 = 2, which starts at (20, 16).
    const Rect expected[] = {Rect(30, 0, 10, 16), Rect(0, 0, 10, 16), Rect(20, 16, 10, 16)};
    for (size_t i = 0; i < 3; ++i) {
        auto* glyph = static_cast<Sprite*>(glyphs->getChildren().at(i));
        EXPECT_EQ(glyph->getTextureRect(), expected[i]) << i;
        EXPECT_EQ(glyph->getPositionX(), 10.0f * i);
    }
    // Characters outside the map leave a gap but keep their place.
    atlas->setString("1x2");
    EXPECT_EQ(atlas->getContentSize(), Size(30, 16));
    EXPECT_EQ(glyphs->getChildrenCount(), 2u);
}

TEST_F(TextAtlasTest, AMissingMapIsLoggedAndTheStringKept)
{
    testing_support::LogCapture log;
    TextAtlas* atlas = TextAtlas::create("12", "no-map.png", 10, 16, "0");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(log.contains("no-map.png"));
    EXPECT_EQ(atlas->getString(), "12");
    EXPECT_EQ(atlas->getVirtualRenderer()->getChildrenCount(), 0u);
}

} // namespace
