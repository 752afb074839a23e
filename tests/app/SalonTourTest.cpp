// The desktop program started as a new user would, headless, playing the default tour (in parts:
// TourParts.h) and tours of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ContactSheet.h"
#include "SalonRun.h"
#include "TourParts.h"
#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace salon_run;
using testing_support::TempDir;

namespace {

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// The folder the program names on exit.
std::string namedShotsFolder(const std::string& output)
{
    const std::string marker = "screenshots in ";
    size_t at = output.rfind(marker);
    if (at == std::string::npos) return "";
    size_t start = at + marker.size();
    return output.substr(start, output.find(' ', start) - start);
}

// The shots' pixels are read in the plain build only, where the parts are played on the full frame.
#ifndef SALON_SANITIZED
bool isWhite(const engine::Color4B& c)
{
    return c.r == 255 && c.g == 255 && c.b == 255;
}

// The splash: white to every corner, the logo in the middle.
bool looksLikeTheSplash(engine::Image* shot)
{
    int w = shot->getWidth(), h = shot->getHeight();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
        if (!isWhite(shot->getPixel(x, y))) return false;
    }
    return !isWhite(shot->getPixel(w / 2, h / 2));
}
#endif // SALON_SANITIZED

// Pixels that differ between two shots in a band (percent of the width and height, top down).
int differences(engine::Image* a, engine::Image* b, int left, int right, int top, int bottom)
{
    int count = 0;
    for (int y = a->getHeight() * top / 100; y < a->getHeight() * bottom / 100; ++y) {
        for (int x = a->getWidth() * left / 100; x < a->getWidth() * right / 100; ++x) {
            count += a->getPixel(x, y) != b->getPixel(x, y);
        }
    }
    return count;
}

class SalonTour : public ::testing::Test {
protected:
    std::vector<std::string> common() const
    {
        return {"--headless", "--size", "320x480", "--writable", _writable.path(), "--language", "en"};
    }

    TempDir _writable;
    TempDir _out;
};

#ifndef SALON_SANITIZED
TEST_F(SalonTour, DefaultTourShowsTheSplashThenTheHomeScene)
{
    // Played in parts (TourParts.h), each a test of its own: this reads their shots.
    PlayedTour& tour = playedTour("en");
    for (size_t part = 0; part < tour.parts().size(); ++part) ASSERT_EQ(tour.play(part).status, 0) << part;
    auto shot = [&](const std::string& words) { return engine::Image::createWithImageFile(tour.shot(words)); };

    engine::Image* splash = shot("the logo fades in on white");
    engine::Image* home = shot("handed over to the home screen");
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(splash->getWidth(), 320);
    EXPECT_EQ(splash->getHeight(), 480);
    EXPECT_TRUE(looksLikeTheSplash(splash)) << "the logo on white";
    EXPECT_FALSE(looksLikeTheSplash(home)) << "the splash has handed over";

    // Entering the hub goes through the loading screen (its pink backdrop), which then hands over.
    engine::Image* loading = shot("the fade into the loading screen");
    engine::Image* hub = shot("then the fade to the hub");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(hub, nullptr);
    engine::Color4B backdrop = loading->getPixel(loading->getWidth() / 2, loading->getHeight() / 2);
    EXPECT_GT(backdrop.r, 200);
    EXPECT_GT(backdrop.r, backdrop.g) << "pink";
    EXPECT_NE(hub->getPixel(hub->getWidth() / 2, hub->getHeight() / 2), backdrop) << "the loading screen has gone";

    // On this first visit the hub's tour dims it and steps through its controls; through the spotlight
    // that follows, the girl button opens the picker, and its back button leaves a hub without guides.
    engine::Image* toured = shot("the whole hub dimmed, the welcome words");
    engine::Image* guideless = shot("the hub, without guides");
    ASSERT_NE(toured, nullptr);
    ASSERT_NE(guideless, nullptr);
    auto upper = [](engine::Image* shot) { return shot->getPixel(shot->getWidth() / 2, shot->getHeight() * 30 / 100); };
    EXPECT_LT(upper(toured).r + 60, upper(guideless).r) << "dimmed";

    // Over the hub the gift room comes in with its pink header, its close button takes it away, and the
    // free store comes in with its blue one.
    engine::Image* room = shot("the gift room has come in");
    engine::Image* closed = shot("the room has gone");
    engine::Image* store = shot("the free store has come in");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(store, nullptr);
    // The header strip, a third of the way in from the left and 14 % down from the top.
    auto strip = [](engine::Image* shot) { return shot->getPixel(shot->getWidth() / 3, shot->getHeight() * 14 / 100); };
    EXPECT_GT(strip(room).r, 200);
    EXPECT_GT(strip(room).r, strip(room).g + 60) << "pink";
    EXPECT_GT(strip(store).b, 200);
    EXPECT_GT(strip(store).b, strip(store).r + 60) << "blue";
    EXPECT_EQ(closed->getPixel(closed->getWidth() / 2, closed->getHeight() / 2),
              guideless->getPixel(guideless->getWidth() / 2, guideless->getHeight() / 2))
        << "the hub again";

    // The bonus calendar comes in with its orange header; taking day 1 brings the pink reward popup.
    engine::Image* calendar = shot("the bonus calendar has come in");
    engine::Image* prize = shot("the reward popup shows the day's prize");
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(prize, nullptr);
    EXPECT_GT(strip(calendar).r, 200);
    EXPECT_GT(strip(calendar).r, strip(calendar).b + 100) << "orange";
    engine::Color4B prizeStrip = prize->getPixel(prize->getWidth() / 3, prize->getHeight() * 20 / 100);
    EXPECT_GT(prizeStrip.r, 200);
    EXPECT_GT(prizeStrip.r, prizeStrip.g + 60) << "pink";

    // The lucky wheel comes in with its purple header; its free spin ends on the prize popup.
    engine::Image* wheel = shot("the lucky wheel has come in");
    engine::Image* won = shot("stopped under the pointer");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(won, nullptr);
    engine::Image* turning = shot("the wheel turns");
    ASSERT_NE(turning, nullptr);
    // Left of the header's badge; the wheel stays on screen while it turns.
    for (engine::Image* shot : {wheel, turning}) {
        engine::Color4B wheelStrip = shot->getPixel(shot->getWidth() / 6, shot->getHeight() * 14 / 100);
        EXPECT_GT(wheelStrip.b, 200);
        EXPECT_GT(wheelStrip.r, wheelStrip.g + 40) << "purple";
    }
    engine::Color4B wonStrip = won->getPixel(won->getWidth() / 3, won->getHeight() * 20 / 100);
    EXPECT_GT(wonStrip.r, 200);
    EXPECT_GT(wonStrip.r, wonStrip.g + 60) << "pink";

    // A fresh hub; the girl picker on its lilac backdrop; the second girl chosen, whose brown hair the
    // girl button then shows in place of the first girl's blond.
    engine::Image* firstGirl = shot("the hub with the first girl");
    engine::Image* picker = shot("slid back to the first girl");
    engine::Image* secondGirl = shot("the hub again, with the second girl");
    ASSERT_NE(firstGirl, nullptr);
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(secondGirl, nullptr);
    // The wall left of the middle, below the windows.
    auto wall = [](engine::Image* shot) {
        return shot->getPixel(shot->getWidth() * 22 / 100, shot->getHeight() * 46 / 100);
    };
    EXPECT_GT(wall(firstGirl).r, wall(firstGirl).b) << "the hub's pink room";
    EXPECT_GT(wall(picker).b, wall(picker).r) << "the picker's lilac room";
    EXPECT_GT(wall(secondGirl).r, wall(secondGirl).b) << "the hub again";
    // The hair at the left of the girl button's face.
    auto hair = [](engine::Image* shot) {
        return shot->getPixel(shot->getWidth() * 42 / 640, shot->getHeight() * 140 / 960);
    };
    EXPECT_GT(hair(firstGirl).r, 200);
    EXPECT_GT(hair(firstGirl).g, 160) << "blond";
    EXPECT_LT(hair(secondGirl).r, 180) << "brown";

    // The home screen again, then in Chinese after the settings' Chinese box: the title's ribbon carries
    // the game's name in each language. The settings popup comes in with its purple header and goes.
    engine::Image* homeEnglish = shot("stands at once on a later visit");
    engine::Image* settings = shot("English chosen");
    engine::Image* homeChinese = shot("the home screen in Chinese");
    engine::Image* settingsChinese = shot("the settings popup in Chinese");
    engine::Image* settingsClosed = shot("the popup has gone");
    for (engine::Image* shot : {homeEnglish, settings, homeChinese, settingsChinese, settingsClosed})
        ASSERT_NE(shot, nullptr);
    EXPECT_GT(differences(homeEnglish, homeChinese, 0, 100, 38, 46), 500) << "the title is in the other language";
    // The hub rebuilt by the Chinese box: the candy game's label under its button is in Chinese.
    engine::Image* hubEnglish = shot("the hub, without guides");
    engine::Image* hubChinese = shot("the hub in Chinese");
    ASSERT_NE(hubEnglish, nullptr);
    ASSERT_NE(hubChinese, nullptr);
    EXPECT_GT(differences(hubEnglish, hubChinese, 0, 28, 47, 52), 300) << "the hub's labels in the other language";
    // Left in the header, over the still wall of the home screen.
    auto header = [](engine::Image* shot) { return shot->getPixel(shot->getWidth() * 3 / 20, shot->getHeight() / 5); };
    for (engine::Image* shot : {settings, settingsChinese}) {
        EXPECT_GT(header(shot).b, 200);
        EXPECT_GT(header(shot).r, header(shot).g + 20) << "purple";
    }
    EXPECT_EQ(header(settingsClosed), header(homeChinese)) << "the popup has gone";

    // Over a fresh hub the candy game's popups: the guide's pink card and the pause popup's blue one (the
    // end card is the played level's, below).
    engine::Image* guide = shot("the how-to-play guide has come in");
    engine::Image* pause = shot("the pause popup waits");
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(pause, nullptr);
    engine::Color4B guideStrip = guide->getPixel(guide->getWidth() / 6, guide->getHeight() * 20 / 100);
    EXPECT_GT(guideStrip.r, 200);
    EXPECT_GT(guideStrip.r, guideStrip.g + 60) << "pink";
    engine::Color4B pauseStrip = pause->getPixel(pause->getWidth() / 4, pause->getHeight() * 28 / 100);
    EXPECT_GT(pauseStrip.b, 200);
    EXPECT_GT(pauseStrip.b, pauseStrip.r + 60) << "blue";

    // The candy game from the hub: the mini-game popup with its green header, then the board of the
    // seeded first drop, whose bottom-left cell holds a pink triangle.
    engine::Image* gamePopup = shot("the mini-game popup has come in");
    engine::Image* board = shot("the board has settled");
    ASSERT_NE(gamePopup, nullptr);
    ASSERT_NE(board, nullptr);
    engine::Color4B popupHeader =
        gamePopup->getPixel(gamePopup->getWidth() * 200 / 640, gamePopup->getHeight() * 235 / 960);
    EXPECT_GT(popupHeader.g, 160);
    EXPECT_GT(popupHeader.g, popupHeader.r + 60) << "green";
    engine::Color4B corner = board->getPixel(board->getWidth() * 107 / 640, board->getHeight() * (960 - 64) / 960);
    EXPECT_GT(corner.r, 200);
    EXPECT_GT(corner.b, 130);
    EXPECT_LT(corner.g, 140) << "pink";
    // The scripted swaps are the ones this board allows: the colour bomb the third move left beside a
    // blue takes every blue candy away at once...
    engine::Image* beforeBomb = shot("the striped heart waits");
    engine::Image* bomb = shot("every blue candy on the board goes");
    ASSERT_NE(beforeBomb, nullptr);
    ASSERT_NE(bomb, nullptr);
    auto bluePixels = [](engine::Image* shot) {
        int count = 0;
        // The board, below the mission panel.
        for (int y = shot->getHeight() * 38 / 100; y < shot->getHeight() * 98 / 100; ++y) {
            for (int x = shot->getWidth() * 11 / 100; x < shot->getWidth() * 89 / 100; ++x) {
                engine::Color4B c = shot->getPixel(x, y);
                count += c.b > 200 && c.r < 120 && c.g > 150;
            }
        }
        return count;
    };
    EXPECT_GT(bluePixels(beforeBomb), 3 * bluePixels(bomb)) << "the blue candies shrink away";
    // ...and the seventh move ends the level: the success banner with its smiling candy, then the gold
    // score card with its third star lit, whose home button leaves for the hub.
    engine::Image* levelWon = shot("the level's success banner drops in");
    engine::Image* playedCard = shot("the played level's score card, three stars");
    engine::Image* hubAgain = shot("back on the hub after the candy game");
    ASSERT_NE(levelWon, nullptr);
    ASSERT_NE(playedCard, nullptr);
    ASSERT_NE(hubAgain, nullptr);
    for (engine::Color4B gold :
         {levelWon->getPixel(levelWon->getWidth() / 2, levelWon->getHeight() / 2),
          playedCard->getPixel(playedCard->getWidth() / 6, playedCard->getHeight() * 22 / 100),
          playedCard->getPixel(playedCard->getWidth() * 440 / 640, playedCard->getHeight() * 340 / 960)}) {
        EXPECT_GT(gold.r, 200);
        EXPECT_GT(gold.g, 170);
        EXPECT_LT(gold.b, 120) << "gold";
    }
    EXPECT_GT(wall(hubAgain).r, wall(hubAgain).b) << "the hub's pink room";
    // The nail album over the salon: its pink ribbon; the chosen card large in the middle (its photo's
    // pink wall where the album shows its dark shade, its white frame between save and share); then the
    // salon again as it was before the album.
    engine::Image* salonBefore = shot("the camera button at the bottom");
    engine::Image* album = shot("the caption's ribbon");
    engine::Image* chosen = shot("the chosen card large");
    engine::Image* salonAfter = shot("the album has gone");
    for (engine::Image* shot : {salonBefore, album, chosen, salonAfter}) ASSERT_NE(shot, nullptr);
    auto at = [](engine::Image* shot, int xPercent, double yPercent) {
        return shot->getPixel(shot->getWidth() * xPercent / 100, static_cast<int>(shot->getHeight() * yPercent / 100));
    };
    EXPECT_GT(at(album, 17, 10).r, 200);
    EXPECT_LT(at(album, 17, 10).g, 150) << "the ribbon is pink";
    EXPECT_GT(at(chosen, 50, 17.5).b, 200) << "the chosen card's photo";
    EXPECT_LT(at(album, 50, 17.5).r, 150) << "the album's shade";
    const engine::Color4B frame = at(chosen, 50, 83.6);
    EXPECT_GT(std::min({frame.r, frame.g, frame.b}), 235) << "the chosen card's frame";
    EXPECT_EQ(at(salonAfter, 50, 10), at(salonBefore, 50, 10)) << "the album has gone";
    // The saved card: a picture of the photo's size in the device's album.
    size_t savedCards = 0;
    for (size_t part = 0; part < tour.parts().size(); ++part) {
        for (const auto& entry : fs::directory_iterator(tour.album(part))) {
            engine::Image* saved = entry.is_regular_file() ? engine::Image::createWithImageFile(entry.path()) : nullptr;
            if (saved && saved->getWidth() == 340 && saved->getHeight() == 440) ++savedCards;
        }
    }
    EXPECT_GE(savedCards, 1u);
    // The nail salon's saved designs: the hand stored into the first slot shows there; two nails changed
    // after the save are put back exactly as they were stored by using the design.
    engine::Image* slots = shot("two free slots and the locked one");
    engine::Image* slotted = shot("the stored hand in the first slot");
    engine::Image* storedHand = shot("the hand as it will be stored");
    engine::Image* changedHand = shot("the nails changed after the save");
    engine::Image* restoredHand = shot("the restored hand in the salon");
    for (engine::Image* shot : {slots, slotted, storedHand, changedHand, restoredHand}) ASSERT_NE(shot, nullptr);
    EXPECT_GT(differences(slots, slotted, 6, 34, 44, 68), 2000) << "the thumbnail in the first slot";
    // The one nail's designs, opened by the bar's Save while the nail was designed: the same row of slots
    // (its locked card as the hand's), and the designed nail's thumbnail in its first slot.
    engine::Image* nailSlots = shot("one nail's saved designs: free slots and the locked one");
    engine::Image* nailSlotted = shot("one nail's saved designs: the designed nail in the first slot");
    ASSERT_NE(nailSlots, nullptr);
    ASSERT_NE(nailSlotted, nullptr);
    EXPECT_LT(differences(nailSlots, slots, 72, 94, 46, 66), 300) << "the saved designs' locked card";
    EXPECT_GT(differences(nailSlots, nailSlotted, 6, 34, 44, 68), 2000) << "the nail's thumbnail in the first slot";
    // The thumb and the little finger.
    for (auto [left, right, top, bottom] : {std::tuple{3, 16, 37, 46}, std::tuple{84, 97, 52, 61}}) {
        EXPECT_GT(differences(storedHand, changedHand, left, right, top, bottom), 5) << left;
        EXPECT_EQ(differences(storedHand, restoredHand, left, right, top, bottom), 0) << left;
    }
    // The first part's contact sheet: a tile per shot, the splash's first.
    engine::Image* sheet = engine::Image::createWithImageFile(tour.shots(0) + "contact-sheet.png");
    ASSERT_NE(sheet, nullptr);
    const ContactSheet::Geometry geometry = ContactSheet::geometryFor(
        static_cast<int>(tourShotNames(tour.folder(0) + "part.tour").size()), splash->getWidth(), splash->getHeight());
    EXPECT_EQ(sheet->getWidth(), geometry.width);
    EXPECT_EQ(sheet->getHeight(), geometry.height);
    const int edge = ContactSheet::kGap;
    EXPECT_TRUE(isWhite(sheet->getPixel(edge + 1, edge + 1))) << "the splash's white corner";
    EXPECT_FALSE(isWhite(sheet->getPixel(edge + ContactSheet::kTileWidth / 2, edge + geometry.tileHeight / 2)))
        << "its logo";

    // A new user: the first launch left its traces in the writable folder.
    EXPECT_TRUE(fs::exists(tour.writable(0) + "settings.plist"));
    EXPECT_TRUE(fs::exists(tour.writable(0) + "log.txt"));
}
#endif // SALON_SANITIZED

// How far along the hub's candy bar its pink fill reaches, 0 (empty) to 1 (full).
double candyBarFill(engine::Image* shot)
{
    const int left = shot->getWidth() * 31 / 100, right = shot->getWidth() * 69 / 100;
    int end = left;
    for (int y = shot->getHeight() * 55 / 1000; y < shot->getHeight() * 75 / 1000; ++y) {
        for (int x = left; x < right; ++x) {
            const engine::Color4B c = shot->getPixel(x, y);
            if (c.r > 230 && c.g < 185 && c.b > 160) end = std::max(end, x);
        }
    }
    return static_cast<double>(end - left) / (right - left);
}

// The candy level a part left saved, 0 when none.
int savedCandyLevel(const std::string& writable)
{
    engine::ValueMap settings = engine::FileUtils::getInstance()->getValueMapFromFile(writable + "settings.plist");
    auto level = settings.find("key_level");
    return level == settings.end() ? 0 : level->second.asInt();
}

// The hub's candy bar counts the candy levels won, each played from the hub's candy button to its end
// card's next button; the tenth fills it, and the hub hands out its gift before any studio is entered.
TEST_F(SalonTour, DefaultTourFillsTheHubsCandyBarWithTenLevelsAndHandsOutItsGift)
{
    PlayedTour& tour = playedTour("en");
    for (size_t part = 0; part < tour.parts().size(); ++part) ASSERT_EQ(tour.play(part).status, 0) << part;
    auto shot = [&](const std::string& words) { return engine::Image::createWithImageFile(tour.shot(words)); };

    // Every part that opens the candy game from the hub wins its level (the end card's next button saved
    // the next one), and back on the hub its candy bar has risen from where the part found it.
    size_t candyParts = 0;
    for (size_t part = 1; part < tour.parts().size(); ++part) {
        const std::string& text = tour.parts()[part].text;
        if (text.find("# the hub's candy game button", std::string(kPartStart).size()) == std::string::npos) continue;
        ++candyParts;
        SCOPED_TRACE(part);
        EXPECT_EQ(savedCandyLevel(tour.writable(part)), savedCandyLevel(tour.writable(part - 1)) + 1);
        // The hub of the part's start, and the part's last shot.
        const std::vector<std::string> names = tourShotNames(tour.folder(part) + "part.tour");
        engine::Image* found = engine::Image::createWithImageFile(tour.shots(part) + names[tour.parts()[part].startSteps - 1]);
        engine::Image* left = engine::Image::createWithImageFile(tour.shots(part) + names.back());
        ASSERT_NE(found, nullptr);
        ASSERT_NE(left, nullptr);
        // A level is a tenth of the bar.
        EXPECT_GT(candyBarFill(left), candyBarFill(found) + 0.05) << "the bar has risen";
    }
    EXPECT_EQ(candyParts, 10u);

    // The bar on the hub after the first level and after the tenth, then rebuilt toward the next ten.
    struct {
        const char* words;
        double least, most;
    } bars[] = {
        {"the hub's candy bar has risen by the level won", 0.02, 0.2},
        {"the hub's candy bar: ten levels won, full", 0.95, 1.0},
        {"the hub's makeup entry: into the studio for the first time", 0.4, 0.6},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.words);
        engine::Image* hub = shot(bar.words);
        ASSERT_NE(hub, nullptr);
        EXPECT_GE(candyBarFill(hub), bar.least);
        EXPECT_LE(candyBarFill(hub), bar.most);
    }

    // The full bar's gift icon opens the gift box over the hub (its lilac light over the dimmed hub),
    // the box tapped brings the room, where the gift lands in one of her slots.
    engine::Image* ready = shot("the hub's gift stands ready");
    engine::Image* box = shot("the hub's gift box open, the gift in it");
    engine::Image* room = shot("the hub's gift collected into her slot");
    engine::Image* firstRoom = shot("the gift room has come in");
    engine::Image* after = shot("the hub again, its gift taken off the full bar");
    for (engine::Image* image : {ready, box, room, firstRoom, after}) ASSERT_NE(image, nullptr);
    EXPECT_GT(differences(ready, box, 20, 80, 30, 70), 2000) << "the box over the hub";
    // Her row: five slots, one of them filled.
    int filled = 0;
    for (int centre : {18, 34, 50, 66, 82}) filled += differences(firstRoom, room, centre - 5, centre + 5, 48, 55) > 50;
    EXPECT_EQ(filled, 1) << "one gift in her row";
    EXPECT_LT(differences(room, firstRoom, 12, 88, 24, 31), 50) << "the first girl's row stays empty";
    EXPECT_GT(differences(after, box, 20, 80, 30, 70), 2000) << "the room has gone";
}

// --dump-board prints the candy board the game holds after each step on a board (what
// tools/candy_tour_swaps.py reads): the hub's steps print none; the second level's board after its drop
// is settled and takes touches, with the level's moves and mission colours, 8 rows of 7 cells.
TEST_F(SalonTour, DefaultTourFolderPlaysTheNextCandyLevelAndDumpsItsBoard)
{
    PlayedTour& tour = playedTour("en");
    size_t firstLevel = tour.parts().size();
    for (size_t part = 1; part < tour.parts().size() && firstLevel == tour.parts().size(); ++part) {
        if (tour.parts()[part].text.find("# the hub's candy game button\n") != std::string::npos) firstLevel = part;
    }
    ASSERT_LT(firstLevel, tour.parts().size());
    ASSERT_EQ(tour.play(firstLevel).status, 0);
    fs::copy(tour.writable(firstLevel), _writable.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Seeded as the tour seeds it: an unseeded drop may still be cascading when the wait ends.
    const std::string play = "tap 88 550\nwait 1.0\ntap 320 312\nwait 0.5\nseed 102\nwait 8.0\n";
    std::ofstream(_out.file("board.tour")) << kPartStart << play;
    std::vector<std::string> args = common();
    for (const char* more : {"--tour", "", "--shots", "", "--dump-board"}) args.push_back(more);
    args[args.size() - 4] = _out.file("board.tour");
    args[args.size() - 2] = _out.file("shots");
    SalonRun run = runSalon(args, _out.file("board.txt"));
    ASSERT_EQ(run.status, 0) << run.output;

    const int steps = static_cast<int>(stepCount(kPartStart) + stepCount(play));
    std::istringstream out(run.standardOutput);
    std::vector<std::string> headers, rows;
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("board step ", 0) == 0) headers.push_back(line);
        if (line.rfind("row ", 0) == 0) rows.push_back(line);
    }
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.size() * 8, rows.size());
    // The hub, the popup and its play button print none.
    EXPECT_GT(std::stoi(headers.front().substr(std::string("board step ").size())), steps - 2) << headers.front();
    const std::string& last = headers.back();
    EXPECT_EQ(last.rfind("board step " + std::to_string(steps) + " ", 0), 0u) << last;
    EXPECT_NE(last.find(" settled level 2 moves 25 touch 1 missions 2:"), std::string::npos) << last;
    EXPECT_NE(last.find(" 4:"), std::string::npos) << last;
    EXPECT_NE(last.find(" 6:"), std::string::npos) << last;
    const std::regex row(R"(row [0-7]:( ([0-5][hv]?|B|\.)){7})");
    for (size_t i = rows.size() - 8; i < rows.size(); ++i) {
        EXPECT_TRUE(std::regex_match(rows[i], row)) << rows[i];
        EXPECT_EQ(rows[i].rfind("row " + std::to_string(7 - (i - (rows.size() - 8))) + ":", 0), 0u) << "top row first";
    }
}

TEST_F(SalonTour, WithoutAFolderItMakesOneAndNamesIt)
{
    std::ofstream(_out.file("short.tour")) << "wait 0.1\ntap 320 480\nwait 0.1\nback\n";
    std::vector<std::string> args = common();
    args.insert(args.end(), {"--tour", _out.file("short.tour")});
    SalonRun run = runSalon(args, _out.file("output.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string folder = namedShotsFolder(run.output);
    ASSERT_EQ(folder.rfind(_writable.file("tour-"), 0), 0u) << run.output;
    EXPECT_TRUE(fs::exists(folder + "04-back.png"));
}

TEST_F(SalonTour, BrokenTourIsRefusedWithItsLine)
{
    std::ofstream(_out.file("broken.tour")) << "wait 1\njump 3 4\n";
    std::vector<std::string> args = common();
    args.insert(args.end(), {"--tour", _out.file("broken.tour"), "--shots", _out.file("shots")});
    SalonRun run = runSalon(args, _out.file("output.txt"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("line 2: unknown step \"jump\""), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(_out.file("shots")));
}

} // namespace

namespace {

// One bad input: the arguments and, for the tour cases, the tour file's text ("@" stands for the test's
// own folder). The program must stop with the exit code, the first line naming what was wrong, and
// play nothing.
struct BadInput {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string firstLine;
    std::string tour{};
    bool hasTour = false;
};

std::string expand(std::string text, const std::string& folder)
{
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size())) {
        text.replace(at, 1, folder);
    }
    return text;
}

BadInput tourCase(const char* name, std::string text, std::string firstLine)
{
    return {name, {"--headless", "--tour", "@t.tour", "--shots", "@shots"}, 2, std::move(firstLine), std::move(text),
            true};
}

std::vector<BadInput> badInputs()
{
    const std::string size = " is not a size: give WxH, each 1 to 8192 pixels (such as 640x960)";
    const std::string frames = " is not a frame count: give 0 to 10000000";
    return {
        // The command line.
        {"ZeroSize", {"--size", "0x0"}, 2, "salon: --size \"0x0\"" + size},
        {"SizeTooLarge", {"--size", "9000x10"}, 2, "salon: --size \"9000x10\"" + size},
        {"SizeWithoutHeight", {"--size", "640x"}, 2, "salon: --size \"640x\"" + size},
        {"NegativeFrames", {"--headless", "--frames", "-1"}, 2, "salon: --frames \"-1\"" + frames},
        {"FramesBeyondLong",
         {"--headless", "--frames", "99999999999999999999"},
         2,
         "salon: --frames \"99999999999999999999\"" + frames},
        {"MissingValue", {"--headless", "--tour"}, 2, "salon: --tour needs a value"},
        {"EmptyFolderName", {"--headless", "--shots", ""}, 2, "salon: --shots needs a value"},
        {"UnknownOption", {"--colour", "pink"}, 2, "salon: unknown option \"--colour\""},
        {"TerminalControlsAreEscaped", {"\x1b]0;pwned\x07"}, 2, "salon: unknown option \"\\x1b]0;pwned\\x07\""},
        {"LanguageIsNoPath",
         {"--language", "../en"},
         2,
         "salon: --language \"../en\" is not a language code: give letters, '_' or '-' (such as \"en\" or \"zh\")"},
        {"ScreenshotWithoutHeadless", {"--screenshot", "@x.png"}, 2, "salon: --screenshot needs --headless"},
        {"TourWithFrames",
         {"--headless", "--tour", "@t.tour", "--frames", "3"},
         2,
         "salon: a tour runs to its end and names its own screenshots: --tour and --shots go without --frames and "
         "--screenshot"},
        // Folders.
        {"MissingAssets",
         {"--headless", "--assets", "@missing"},
         1,
         "salon: no asset folder at @missing/ (give one with --assets DIR)"},
        {"EmptyAssets", {"--headless", "--assets", "@empty"}, 1, "salon: the asset folder @empty/ is empty"},
        {"WritableUnderAFile",
         {"--headless", "--writable", "@file/inside"},
         1,
         "salon: cannot make the writable folder @file/inside/: Not a directory"},
        {"ShotsUnderAFile",
         {"--headless", "--shots", "@file/shots"},
         1,
         "salon: cannot make the screenshot folder @file/shots/: Not a directory"},
        // The tour file.
        {"MissingTour", {"--headless", "--tour", "@none.tour", "--shots", "@shots"}, 2, "salon: no tour at @none.tour"},
        tourCase("EmptyTour", "", "salon: @t.tour: the tour is empty"),
        tourCase("OnlyComments", "# nothing yet\n\n", "salon: @t.tour: the tour holds no steps"),
        tourCase("UnknownScene", "wait 1\nenter SpaScene\n", "salon: @t.tour: line 2: unknown scene \"SpaScene\""),
        tourCase("UnknownPopup", "wait 1\n\npopup SpaLayer\n", "salon: @t.tour: line 3: unknown popup \"SpaLayer\""),
        tourCase("RawBytesAreEscaped", "wait 1\n\x1b[2J\xff 1\n",
                 "salon: @t.tour: line 2: unknown step \"\\x1b[2J\\xff\""),
        tourCase(
            "TooManySteps",
            [] {
                std::string text;
                for (int i = 0; i < 10001; ++i) text += "back\n";
                return text;
            }(),
            "salon: @t.tour: line 10001: a tour has at most 10000 steps"),
        tourCase("TooLarge", std::string((1 << 20) + 1, '#'), "salon: @t.tour: a tour is at most 1048576 bytes"),
    };
}

TEST_F(SalonTour, EveryBadInputStopsWithItsCodeAndNamesWhatWasWrong)
{
    fs::create_directory(_out.file("empty"));
    std::ofstream(_out.file("file")) << "a file, not a folder";
    for (const BadInput& c : badInputs()) {
        SCOPED_TRACE(c.name);
        if (c.hasTour) std::ofstream(_out.file("t.tour"), std::ios::binary) << c.tour;
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(expand(a, _out.path()));
        // Every run has a writable folder of its own unless the case names one.
        if (std::find(args.begin(), args.end(), "--writable") == args.end()) {
            args.insert(args.begin(), {"--writable", _writable.path()});
        }
        SalonRun run = runSalon(args, _out.file("output.txt"));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(firstLine(run.output), expand(c.firstLine, _out.path()));
        EXPECT_EQ(run.output.find("screenshots in"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(_out.file("shots"))) << "nothing was played";
        fs::remove(_out.file("t.tour"));
    }
}

TEST_F(SalonTour, HelpGoesToStandardOutputAndSucceeds)
{
    SalonRun run = runSalon({"--help"}, _out.file("output.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(firstLine(run.standardOutput).rfind("usage: salon [options]", 0), 0u) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("--language CODE"), std::string::npos);
    EXPECT_EQ(run.output, run.standardOutput) << "nothing on standard error";
}

TEST_F(SalonTour, WithoutADisplayTheWindowRunPlaysTheHeadlessTour)
{
    // A short tour: the default one is played whole by the tests above.
    std::ofstream(_out.file("short.tour")) << "wait 0.1\ntap 320 480\nwait 0.1\nback\n";
    SalonRun run = runSalon({"--size", "320x480", "--writable", _writable.path(), "--tour", _out.file("short.tour"),
                             "--shots", _out.file("shots")},
                            _out.file("output.txt"), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("salon: no display"), std::string::npos) << run.output;
    EXPECT_EQ(namedShotsFolder(run.output), _out.file("shots/")) << run.output;
    EXPECT_TRUE(fs::exists(_out.file("shots/04-back.png")));
}

TEST_F(SalonTour, TheLanguageGivenWinsOverTheRememberedOneAndIsRemembered)
{
    engine::ValueMap stored;
    stored["languageCode"] = engine::Value("zh");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(stored, _writable.file("settings.plist")));

    SalonRun run = runSalon({"--headless", "--frames", "1", "--size", "90x160", "--writable", _writable.path(),
                             "--language", "en", "--screenshot", _out.file("shot.png")},
                            _out.file("output.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    // The game's own choice, read from its log (the terminal shows warnings only).
    const std::string log = readText(_writable.file("log.txt"));
    EXPECT_NE(log.find("pLanuageCode =  en"), std::string::npos) << log;
    engine::ValueMap settings = engine::FileUtils::getInstance()->getValueMapFromFile(_writable.file("settings.plist"));
    EXPECT_EQ(settings["languageCode"].asString(), "en") << readText(_writable.file("settings.plist"));
}

} // namespace
