/*
 * Creates the candies of a board and changes their pictures when they become special. A new candy
 * takes its colour from a shared queue, or at random once that is empty, and the colour index
 * selects its picture and glow. Switching the display mode picks another picture from the same
 * table and adds a pulsing glow behind the candy.
 */
#include "minigame/CandySprite.h"

#include <deque>

#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrameCache.h"

// Three runs of six, plain, vertical, then horizontal, each in colour order. Colour 2 is
// "candy_3n.png" at 2, "candy_3v.png" at 8 and "candy_3h.png" at 14, so the order must match the
// offsets in setDisplayMode.
const char* const CANDY_FRAME_NAMES[18] = {
    "candy_1n.png", "candy_2n.png", "candy_3n.png", "candy_4n.png", "candy_5n.png", "candy_6n.png",
    "candy_1v.png", "candy_2v.png", "candy_3v.png", "candy_4v.png", "candy_5v.png", "candy_6v.png",
    "candy_1h.png", "candy_2h.png", "candy_3h.png", "candy_4h.png", "candy_5h.png", "candy_6h.png",
};

const engine::Color3B CANDY_GLOW_COLORS[6] = {
    engine::Color3B(255, 216, 58), engine::Color3B(78, 255, 30),  engine::Color3B(255, 61, 187),
    engine::Color3B(53, 200, 255), engine::Color3B(255, 104, 21), engine::Color3B(255, 54, 84),
};

const std::string bgLightColor = "bg_icon_s.png";

namespace {

const int kBombIndex = 10;
const char* const kBombFrame = "candy_five.png";

std::deque<int>& queuedColours()
{
    static std::deque<int> colours;
    return colours;
}

} // namespace

CandySprite* CandySprite::create(int row, int col)
{
    std::deque<int>& queued = queuedColours();
    // Drawn even when a queued colour replaces it, so the random sequence advances once per
    // created candy either way.
    int colour = static_cast<int>(engine::random48() % 6);
    if (!queued.empty()) {
        colour = queued.front();
        queued.pop_front();
    }
    return createWithColour(row, col, colour);
}

CandySprite* CandySprite::createWithColour(int row, int col, int colour)
{
    // A colour outside the six would index past the frame table.
    if (colour < 0 || colour > 5) colour = 0;
    CandySprite* candy = new CandySprite();
    candy->m_nRow = row;
    candy->m_nCol = col;
    candy->m_nImgIndex = colour;
    return engine::createWith(
        candy, [colour](CandySprite& self) { return self.initWithSpriteFrameName(CANDY_FRAME_NAMES[colour]); });
}

bool CandySprite::initWithSpriteFrameName(const std::string& name)
{
    return engine::Sprite::initWithSpriteFrameName(name);
}

void CandySprite::setDisplayMode(DisplayMode mode)
{
    m_eDisplayMode = mode;
    std::string frame;
    switch (mode) {
    case DISPLAY_MODE_HORIZONTAL:
        frame = CANDY_FRAME_NAMES[m_nImgIndex + 12];
        break;
    case DISPLAY_MODE_VERTICAL:
        frame = CANDY_FRAME_NAMES[m_nImgIndex + 6];
        break;
    case DISPLAY_MODE_BOMB:
        frame = kBombFrame;
        // The bomb gives up its colour: 10 lies outside the six, so runLightsAnimation, called
        // below, picks white. The index must therefore change before that call.
        m_nImgIndex = kBombIndex;
        break;
    default:
        return;
    }
    runLightsAnimation();
    // If the frame is not in the cache, the candy keeps its old picture but still has the new mode
    // and glow.
    if (engine::SpriteFrame* picture = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        setSpriteFrame(picture);
}

void CandySprite::runLightsAnimation()
{
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(bgLightColor);
    if (!glow) return;
    glow->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    glow->setColor(m_nImgIndex >= 0 && m_nImgIndex < 6 ? CANDY_GLOW_COLORS[m_nImgIndex] : engine::Color3B::WHITE);
    addChild(glow, -1);
    // One pulse lasts a second: half fading down to opacity 60, half back up to 255.
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 60), engine::FadeTo::create(0.5f, 255))));
}

float CandySprite::getContentWidth()
{
    static float width = 0;
    // Measured once and shared by later calls; while the sample cannot be created the width stays
    // 0 and the next call tries again.
    if (width == 0) {
        if (engine::Sprite* sample = engine::Sprite::createWithSpriteFrameName(CANDY_FRAME_NAMES[0]))
            width = sample->getContentSize().width;
    }
    return width;
}

void CandySprite::queueNextColours(const std::vector<int>& colours)
{
    // Replaces whatever was still queued; the first colour given goes to the next candy made by
    // create.
    queuedColours().assign(colours.begin(), colours.end());
}
