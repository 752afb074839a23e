#pragma once
// One candy of the board: its cell, its colour and what kind of candy it is. Owned by the board's batch
// node; the board only points to it.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"
#include "minigame/DisplayMode.h"

// The 18 frames of the sheet: plain (0..5), column-clearing (6..11), row-clearing (12..17).
extern const char* const CANDY_FRAME_NAMES[18];
// The glow tint of each colour index.
extern const engine::Color3B CANDY_GLOW_COLORS[6];
// The glow frame behind a special candy.
extern const std::string bgLightColor;

class CandySprite : public engine::Sprite {
public:
    // A candy of a random colour (or the next queued one) at the cell; null when the frame is missing.
    static CandySprite* create(int row, int col);
    // A candy of the given colour (0..5) at the cell.
    static CandySprite* createWithColour(int row, int col, int colour);

    bool initWithSpriteFrameName(const std::string& name) override;

    virtual int getRow() { return m_nRow; }
    virtual void setRow(int row) { m_nRow = row; }
    virtual int getCol() { return m_nCol; }
    virtual void setCol(int col) { m_nCol = col; }
    virtual int getImgIndex() { return m_nImgIndex; }
    virtual void setImgIndex(int index) { m_nImgIndex = index; }
    virtual bool getIsNeedRemove() { return m_bIsNeedRemove; }
    virtual void setIsNeedRemove(bool remove) { m_bIsNeedRemove = remove; }
    virtual bool getIgnoreCheck() { return m_bIgnoreCheck; }
    virtual void setIgnoreCheck(bool ignore) { m_bIgnoreCheck = ignore; }
    virtual DisplayMode getDisplayMode() { return m_eDisplayMode; }
    virtual DisplayMode getDisplayModeDoubleCheck() { return m_eDisplayModeDoubleCheck; }

    // Stores the mode; a special mode changes the frame (a bomb also its colour index to 10) and adds a glow.
    void setDisplayMode(DisplayMode mode);
    void setDisplayModeDoubleCheck(DisplayMode mode) { m_eDisplayModeDoubleCheck = mode; }

    // Adds one more endlessly fading glow behind the candy, tinted by its colour (white for a bomb).
    void runLightsAnimation();

    // The width of the plain frame "candy_1n.png", measured once; the sheet must be loaded first.
    static float getContentWidth();

    // The colours the next new candies take, in order, before random draws resume (tests and tours).
    static void queueNextColours(const std::vector<int>& colours);

private:
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nImgIndex = 0;
    bool m_bIsNeedRemove = false;
    bool m_bIgnoreCheck = false;
    DisplayMode m_eDisplayMode = DISPLAY_MODE_NORMAL;
    DisplayMode m_eDisplayModeDoubleCheck = DISPLAY_MODE_NORMAL;
};
