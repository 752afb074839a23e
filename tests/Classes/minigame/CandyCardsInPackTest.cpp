// What a child sees on the candy game's cards in the default asset pack: the pause popup and every end
// card carry a title in the game's language, and the how-to-play pages show the board's own candies.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/base/Value.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Text.h"
#include "minigame/EndGamePopup.h"
#include "minigame/GamePausePopup.h"

namespace {

// Checks the asset pack's own layouts and pictures, not files written by a test. One test goes
// through two languages and, on a pushed board, opens the pause popup and then four end cards,
// reading the "title" text of each. The other opens no popup: it samples candy frames from the
// sprite sheet and the guide's pictures on the same grid and compares shape and mean colour. The
// custom level config lives in a singleton, so the first test blanks it before each card and again
// after the last.
class CandyCardsInPack : public candy_test::CandyPopupTest {
protected:
    // The pack searched as the game does for that language ("en" or "zh").
    void useLanguage(const std::string& language)
    {
        // Only the language folder's name is swapped, 13 characters being the length of
        // "res-normal-en". Other paths and the order of the list stay as they are, so files are
        // still looked up in the same sequence. It has to run before a popup is created, since
        // layouts are found through these paths.
        std::vector<std::string> paths = searchPaths();
        for (std::string& path : paths) {
            const size_t at = path.find("res-normal-en");
            if (at != std::string::npos) path.replace(at, 13, "res-normal-" + language);
        }
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
    static engine::ui::Text* title(engine::Node* root) { return find<engine::ui::Text>(root, "title"); }
    // Installs a custom level, which makes the next end card a challenge card. It stays in the
    // singleton until a blank config replaces it.
    static void startChallenge()
    {
        CustomLevelConfig challenge;
        challenge.level = 3;
        challenge.imagePath = "ui/candy/guide/red.png";
        MissionCfgManager::getInstance()->setCustomLevelConfig(challenge);
    }
};

TEST_F(CandyCardsInPack, ThePausePopupAndEveryEndCardShowTheirTitleInTheGamesLanguage)
{
    struct Case {
        const char* language;
        const char* paused;
        const char* won;
        const char* lost;
        const char* challengeWon;
    } cases[] = {
        {"en", "Paused", "Level complete!", "Out of moves", "Challenge done!"},
        {"zh", "暂停", "过关啦！", "步数用完啦", "挑战成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        engine::Scene* board = pushBoard();

        GamePausePopup* pause = GamePausePopup::show(nullptr);
        ASSERT_NE(pause, nullptr);
        step(30);
        engine::ui::Text* words = title(pause->getRootNode());
        ASSERT_NE(words, nullptr) << "the pause popup has a title";
        EXPECT_EQ(words->getString(), c.paused);
        EXPECT_TRUE(words->isVisible());
        // The string would match even if its letters produced no picture, so the width of the
        // rendered text is checked as well.
        EXPECT_GT(words->getVirtualRendererSize().width, 40.0f) << "its words are drawn";
        pause->removeFromParent();

        struct Card {
            bool success;
            bool challenge;
            // The four cards cover each pairing of result and challenge. A lost challenge uses the
            // same words as an ordinary loss; only a won one has a title of its own.
            const char* words;
        } cards[] = {{true, false, c.won}, {false, false, c.lost}, {true, true, c.challengeWon}, {false, true, c.lost}};
        for (const Card& card : cards) {
            SCOPED_TRACE(std::string(card.success ? "won" : "lost") + (card.challenge ? " challenge" : ""));
            // Blanked before every card, because a challenge set for one card would otherwise
            // still hold for the next.
            MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
            if (card.challenge) startChallenge();
            EndGamePopup* popup = EndGamePopup::show(card.success, candy_test::kThreeStars);
            ASSERT_NE(popup, nullptr);
            // The card has no root node while its banner plays, so the title can be looked up only
            // after this wait.
            ASSERT_TRUE(stepUntil([popup] { return popup->getRootNode() != nullptr; }, 300)) << "the banner ends";
            step(30);
            engine::ui::Text* cardTitle = title(popup->getRootNode());
            ASSERT_NE(cardTitle, nullptr) << "the card has a title";
            EXPECT_EQ(cardTitle->getString(), card.words);
            EXPECT_GT(cardTitle->getVirtualRendererSize().width, 40.0f) << "its words are drawn";
            popup->removeFromParent();
        }
        // The last card was a challenge, so its config is cleared for the next language and for
        // later tests.
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        // Makes sure the board is still the running scene; otherwise popScene would remove
        // something else.
        ASSERT_EQ(runningScene(), board);
        engine::Director::getInstance()->popScene();
        step();
    }
}

// A picture's 24 x 24 samples: whether each is covered, and the mean colour of the covered ones.
struct Look {
    std::vector<bool> covered;
    int r = 0, g = 0, b = 0;
};

// Reduces a rectangle to a fixed grid, so two pictures of different sizes can be compared sample
// by sample.
Look lookOf(const engine::Image& image, int x0, int y0, int width, int height)
{
    Look look;
    long sums[3] = {0, 0, 0};
    int count = 0;
    for (int j = 0; j < 24; ++j) {
        for (int i = 0; i < 24; ++i) {
            // Takes the middle of each of the 24 cells. With a width of 96 the columns run from 1
            // * 96 / 48 = 2 to 47 * 96 / 48 = 94, so a sample never falls outside the rectangle.
            // Multiplying before dividing keeps small pictures from collapsing to column 0.
            const engine::Color4B pixel = image.getPixel(x0 + (2 * i + 1) * width / 48, y0 + (2 * j + 1) * height / 48);
            look.covered.push_back(pixel.a > 128);
            // Mostly transparent pixels are left out of the mean, so the empty surround does not
            // shift the candy's colour.
            if (pixel.a > 128) {
                sums[0] += pixel.r;
                sums[1] += pixel.g;
                sums[2] += pixel.b;
                ++count;
            }
        }
    }
    // A wholly transparent picture has nothing to average; its colour stays 0 and the division by
    // zero is avoided.
    if (count > 0) {
        look.r = static_cast<int>(sums[0] / count);
        look.g = static_cast<int>(sums[1] / count);
        look.b = static_cast<int>(sums[2] / count);
    }
    return look;
}

TEST_F(CandyCardsInPack, TheGuidesCandiesAreTheBoardsCandies)
{
    const std::string pack = std::string(SALON_ASSET_DIR) + "/res-normal/";
    const engine::ValueMap frames =
        engine::FileUtils::getInstance()->getValueMapFromFile(pack + "miniGame/candy.plist").at("frames").asValueMap();
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(pack + "miniGame/candy.png"));
    const struct {
        const char* guide;
        const char* board;
    } pairs[] = {{"red", "candy_6n.png"},    {"green", "candy_2n.png"},       {"blue", "candy_4n.png"},
                 {"yellow", "candy_1n.png"}, {"red_striped", "candy_6h.png"}, {"bomb", "candy_five.png"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.guide);
        engine::Image guide;
        ASSERT_TRUE(guide.initWithImageFile(pack + "ui/candy/guide/" + pair.guide + ".png"));
        int x = 0, y = 0, w = 0, h = 0;
        const std::string rect = frames.at(pair.board).asValueMap().at("frame").asString();
        // The sheet stores a frame as text: "{{2,4},{90,88}}" gives x 2, y 4, w 90 and h 88. Fewer
        // than four numbers read means another format, and the test stops before sampling a wrong
        // area.
        ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << rect;
        const Look board = lookOf(sheet, x, y, w, h);
        const Look shown = lookOf(guide, 0, 0, guide.getWidth(), guide.getHeight());
        int differing = 0;
        // Each sample covered in one picture and not in the other adds 1. Both lists hold 576
        // entries in the same row order, so equal indices mean the same spot.
        for (size_t i = 0; i < board.covered.size(); ++i) differing += board.covered[i] != shown.covered[i];
        // Twelve samples are about 2 percent, which leaves room for slightly different edges but
        // not for another outline.
        EXPECT_LE(differing, 12) << "of 576 samples, the guide's candy has another shape";
        // The three channel differences are added up: 10 in each still passes, while 31 in a
        // single one fails.
        EXPECT_LE(std::abs(board.r - shown.r) + std::abs(board.g - shown.g) + std::abs(board.b - shown.b), 30)
            << "another colour";
    }
}

} // namespace
