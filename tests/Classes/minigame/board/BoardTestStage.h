#pragma once
// The candy board's tests: the screens' headless stage at the game's 640 x 960 design size with the
// generated pack's layouts, sheet and sounds, a level table made for these tests (read once per test
// program, so the board has its own program), a fresh settings store and a fixed random seed. Boards are
// written as eight rows of seven cells, the top row first:
//   a-f  plain candy of colour 0-5     A-F  row-clearing candy     1-6  column-clearing candy
//   *    colour bomb                   .    empty cell

#include <fstream>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "LumoFramework/Localization.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "minigame/CandySprite.h"
#include "minigame/MissionCfgManager.h"
#include "minigame/PlayLayer.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace board_test {

// Level 1: long missions; 2: one mission of three candies of colour 0 and three moves; 3: one move and
// missions that stay open; 4: the mission of level 2 with one move; 5-10: level 1 with three-star scores
// that put one run of three (300) on each side of the star marks' thresholds; 11: the mission of level 4
// and one candy of colour 4 still wanted.
inline const std::string& tablesFolder()
{
    static testing_support::TempDir folder;
    static bool written = [] {
        std::ofstream(folder.file("mission.csv"), std::ios::binary)
            << "level,score,moves,mission1,mission2,mission3\r\n"
            << "1,1000,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "2,1000,3,\"1,3\",\"3,0\",\"5,0\"\r\n"
            << "3,1000,1,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "4,1000,1,\"1,3\",\"3,0\",\"5,0\"\r\n"
            << "5,2500,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "6,2499,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "7,682,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "8,681,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "9,301,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "10,300,25,\"1,30\",\"3,30\",\"5,30\"\r\n"
            << "11,1000,1,\"1,3\",\"3,0\",\"5,1\"\r\n";
        return true;
    }();
    (void)written;
    return folder.path();
}

// A board without runs and with one move left (b at the top right swaps down into b b): colours 1, 3
// and 5, which no mission of the table asks for.
inline std::vector<std::string> quietBoard()
{
    return {"bdfbdbb", "dfbdfdb", "fbdfbdf", "bdfbdfb", "dfbdfbd", "fbdfbdf", "bdfbdfb", "dfbdfbd"};
}

class BoardTest : public screens_test::ScreenTest {
protected:
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 960;

    void SetUp() override
    {
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        strings->loadResouce();
        stage().setDesignResolution(kDesignWidth, kDesignHeight);
        lumoFramework::SCREEN_SIZE = engine::Size(kDesignWidth, kDesignHeight);
        engine::SettingsStore::getInstance()->reload();
        // The how-to-play guide has been seen: it would cover the board.
        engine::SettingsStore::getInstance()->setBoolForKey("SHOW_GUIDE_KEY", false);
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        CandySprite::queueNextColours({});
        engine::seedRandom48(29);
    }

    void TearDown() override
    {
        if (_layer) _layer->removeFromParent();
        _layer = nullptr;
        CandySprite::queueNextColours({});
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        ScreenTest::TearDown();
    }

    std::vector<std::string> searchPaths() override
    {
        return screens_test::packSearchPaths({_files.path(), tablesFolder()});
    }

    // The board of the level on the test's scene, run through its intro up to the first drop.
    PlayLayer* openBoard(int level = 1)
    {
        MissionCfgManager::getInstance()->saveMissionLevel(level);
        _layer = PlayLayer::create();
        scene()->addChild(_layer);
        for (int frame = 0; frame < 600 && !_layer->isBoardReady(); ++frame) step();
        return _layer;
    }

    // Replaces every candy by the board written (the first drop's candies go).
    void setBoard(const std::vector<std::string>& rows)
    {
        for (int r = 0; r < PlayLayer::kHeight; ++r) {
            const int row = PlayLayer::kHeight - 1 - r;
            for (int col = 0; col < PlayLayer::kWidth; ++col) {
                const char cell = rows[r][col];
                if (cell >= 'a' && cell <= 'f') _layer->setCandy(row, col, cell - 'a', DISPLAY_MODE_NORMAL);
                if (cell >= 'A' && cell <= 'F') _layer->setCandy(row, col, cell - 'A', DISPLAY_MODE_HORIZONTAL);
                if (cell >= '1' && cell <= '6') _layer->setCandy(row, col, cell - '1', DISPLAY_MODE_VERTICAL);
                if (cell == '*') _layer->setCandy(row, col, 0, DISPLAY_MODE_BOMB);
            }
        }
    }

    // The board as written for setBoard.
    std::vector<std::string> board() const
    {
        std::vector<std::string> rows;
        for (int row = PlayLayer::kHeight - 1; row >= 0; --row) {
            std::string text;
            for (int col = 0; col < PlayLayer::kWidth; ++col) text += cellText(_layer->getCandy(row, col));
            rows.push_back(text);
        }
        return rows;
    }

    static char cellText(CandySprite* candy)
    {
        if (!candy) return '.';
        const int colour = candy->getImgIndex();
        switch (candy->getDisplayMode()) {
        case DISPLAY_MODE_HORIZONTAL:
            return static_cast<char>('A' + colour);
        case DISPLAY_MODE_VERTICAL:
            return static_cast<char>('1' + colour);
        case DISPLAY_MODE_BOMB:
            return '*';
        default:
            return static_cast<char>('a' + colour);
        }
    }

    // Frames until the board has settled (two frames in a row), at most the limit; false when it did not.
    bool settle(int maxFrames = 900)
    {
        int still = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            step();
            still = _layer->isSettled() ? still + 1 : 0;
            if (still >= 2) return true;
        }
        return false;
    }

    engine::Vec2 cellPoint(int row, int col) { return _layer->positionOfItem(row, col); }

    // A finger from the cell (row counted from the bottom) into its neighbour: dRow +1 up, dCol +1 right.
    void drag(int row, int col, int dRow, int dCol, intptr_t finger = 1)
    {
        stage().touchDown(finger, stage().designToScreen(cellPoint(row, col)));
        step();
        stage().touchMove(finger, stage().designToScreen(cellPoint(row + dRow, col + dCol)));
        step();
        stage().touchUp(finger, stage().designToScreen(cellPoint(row + dRow, col + dCol)));
    }

    PlayLayer* _layer = nullptr;
};

} // namespace board_test
