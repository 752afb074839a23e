/*
 * Plays a GIF by switching between sprite frames that were all made at load time. init decodes the
 * file with a temporary GIFMovie, turns each composed frame into a texture and a sprite frame
 * cached by name, and adds up the durations. From then on updateGif moves a clock through that
 * total and shows the frame the clock falls in. The caches are shared by name, so sprites of the
 * same path reuse frames, and the destructor has to check for other users before it clears them.
 */
#include "Component/extend/gif/CacheGif.h"

#include <cstdio>

#include "Component/extend/gif/Bitmap.h"
#include "Component/extend/gif/GIFMovie.h"
#include "Component/extend/gif/GifSprieFrame.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

CacheGif* CacheGif::create(const std::string& path, int repeat)
{
    return engine::create(new CacheGif(), path, repeat);
}

CacheGif::CacheGif() : m_totalDuration(0), m_playTime(0), m_currentIndex(-1) {}

CacheGif::~CacheGif()
{
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textureCache = engine::TextureCache::getInstance();
    for (GifSprieFrame* frame : m_frames) {
        engine::SpriteFrame* spriteFrame = frame->getSpriteFrame();
        const std::string name = getGifFrameName(static_cast<int>(frame->index()));
        if (spriteFrame) {
            const unsigned int holders = spriteFrame->getReferenceCount();
            // A count of 2 is accepted only if the cache returns this very frame under the name:
            // the second holder is then the cache itself and not another sprite.
            const bool cachedByName = holders == 2 && frameCache->getSpriteFrameByName(name) == spriteFrame;
            // Another sprite of the same file still shows these frames otherwise.
            if (holders == 1 || cachedByName) {
                textureCache->removeTexture(spriteFrame->getTexture());
                if (cachedByName) frameCache->removeSpriteFrameByName(name);
            }
        }
        // The record goes last, because its sprite frame and index are still needed above.
        delete frame;
    }
    m_frames.clear();
    removeAllChildren();
    textureCache->removeUnusedTextures();
}

bool CacheGif::init(const std::string& path, int repeat)
{
    setRepeat(repeat);
    m_gifPath = path;
    GIFMovie* movie = GIFMovie::create(path.c_str());
    bool ready = false;
    if (movie && initGifData(movie)) ready = initWithSpriteFrame(m_frames.front()->getSpriteFrame());
    // The frames now live in textures, so the decoder and its canvases can go; m_movie stays null
    // and the base destructor has nothing to delete.
    delete movie;
    m_movie = nullptr;
    if (!ready) {
        engine::log("CacheGif: cannot play \"%s\"", path.c_str());
        return false;
    }
    // A single picture has nothing to switch to, so it gets no updates.
    if (m_frames.size() >= 2) scheduleUpdate();
    return true;
}

bool CacheGif::initGifData(GIFMovie* movie)
{
    const int count = movie->getGifCount();
    for (int i = 0; i < count; ++i) {
        // The movie hands out the same canvas on each call, so this frame must become a texture
        // before the next one is composed.
        GifFrame frame = movie->getGifFrameByIndex(static_cast<unsigned int>(i));
        if (frame.m_bm && frame.m_bm->isValid()) addGifSpriteFrame(frame);
    }
    return !m_frames.empty();
}

void CacheGif::addGifSpriteFrame(const GifFrame& frame)
{
    // As an int this index would be -1, the value m_currentIndex uses for no frame yet.
    if (frame.m_frameData.m_index == UINT_MAX) return;
    for (GifSprieFrame* cached : m_frames)
        if (cached->index() == frame.m_frameData.m_index) return;
    engine::SpriteFrame* spriteFrame = getGifSpriteFrame(frame.m_bm, static_cast<int>(frame.m_frameData.m_index));
    if (!spriteFrame) return;
    auto* record = new GifSprieFrame();
    record->setFrameData(frame.m_frameData);
    record->setSpriteFrame(spriteFrame);
    m_frames.push_back(record);
    m_totalDuration += record->duration();
}

engine::SpriteFrame* CacheGif::getGifSpriteFrame(Bitmap* bitmap, int index)
{
    engine::SpriteFrameCache* frameCache = engine::SpriteFrameCache::getInstance();
    const std::string name = getGifFrameName(index);
    // A frame of ours holds its texture in the texture cache; asking there first keeps a first load from
    // logging a missing sprite frame for every GIF frame.
    if (engine::TextureCache::getInstance()->getTextureForKey(name)) {
        if (engine::SpriteFrame* cached = frameCache->getSpriteFrameByName(name)) return cached;
    }
    engine::Texture2D* texture = createTexture(bitmap, index, true);
    if (!texture) return nullptr;
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        texture,
        engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())));
    if (frame) frameCache->addSpriteFrame(frame, name);
    return frame;
}

std::string CacheGif::getGifFrameName(int index)
{
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "_%d", index);
    return m_gifPath + suffix;
}

int CacheGif::getCurrentFrameIndex()
{
    return m_currentIndex;
}

int CacheGif::getTotaolFrames()
{
    return static_cast<int>(m_frames.size());
}

void CacheGif::updateGif(int ms)
{
    // A total of 0 has to stop here, since the wrap below divides by it.
    if (m_frames.empty() || m_totalDuration == 0 || ms < 0) return;
    // With a total of 300, a clock of 750 wraps to 749 % 300 + 1 = 150, and 600 wraps to 300, the
    // end of the last frame, rather than to 0.
    m_playTime += static_cast<unsigned int>(ms);
    // Wrapped as often as needed: after a step longer than a whole pass the clock still lands inside it.
    if (m_playTime > m_totalDuration) m_playTime = (m_playTime - 1) % m_totalDuration + 1;
    unsigned int end = 0;
    GifSprieFrame* due = nullptr;
    for (GifSprieFrame* frame : m_frames) {
        end += frame->duration();
        // A frame owns the time up to and including its end: with frames of 100 ms each, 100 still
        // shows the first and 101 the second.
        if (end >= m_playTime) {
            due = frame;
            break;
        }
    }
    if (!due || static_cast<int>(due->index()) == m_currentIndex) return;
    setSpriteFrame(due->getSpriteFrame());
    // Set before countPass, which compares it with the last frame.
    m_currentIndex = static_cast<int>(due->index());
    // Must stay the last step: it may run the callback, which may free this sprite.
    countPass();
}
