/*
 * Holds what GIF sprites share: the movie, the repeat count, the last-frame callback and the
 * making of cached textures. The engine's update passes elapsed time to updateGif in milliseconds,
 * and a subclass calls countPass after it has switched frames. Frame names double as texture cache
 * keys, so overriding getGifFrameName decides which frames share a texture.
 */
#include "Component/extend/gif/GifBase.h"

#include "Component/extend/gif/Bitmap.h"
#include "Component/extend/gif/GIFMovie.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

// One pass is played unless setRepeat says otherwise.
GifBase::GifBase() : m_movie(nullptr), m_repeat(1) {}

GifBase::~GifBase()
{
    delete m_movie;
}

bool GifBase::isLastFrame()
{
    return getCurrentFrameIndex() == getTotaolFrames() - 1;
}

void GifBase::excuteCallBack()
{
    if (!m_lastFrameCallBack) return;
    // A copy: the callback may remove (and so free) this sprite, and its own function with it.
    LastFrameCallBack callBack = m_lastFrameCallBack;
    callBack(this);
}

std::string GifBase::getGifFrameName(int index)
{
    // The index is ignored, so all frames of a file share one key here; CacheGif adds the index to
    // tell them apart.
    return m_gifPath;
}

int GifBase::getCurrentFrameIndex()
{
    return m_movie ? m_movie->getCurrentIndex() : -1;
}

int GifBase::getTotaolFrames()
{
    return m_movie ? m_movie->getGifCount() : 0;
}

engine::Texture2D* GifBase::createTexture(Bitmap* bitmap, int index, bool useCache)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::string key = getGifFrameName(index);
    if (useCache) {
        if (engine::Texture2D* cached = cache->getTextureForKey(key)) return cached;
    }
    // A cached texture has been returned by now, so the bitmap may be null when one exists.
    if (!bitmap || !bitmap->isValid() || index == -1) return nullptr;

    auto* image = new engine::Image();
    engine::Texture2D* texture = nullptr;
    if (image->initWithRawData(reinterpret_cast<const unsigned char*>(bitmap->getRGBA()),
                               bitmap->getPixelLenth() * sizeof(Rgba), static_cast<int>(bitmap->m_width),
                               static_cast<int>(bitmap->m_hight), 8, false)) {
        // An older texture is dropped from the key first, so that the key stands for the new
        // pixels.
        cache->removeTextureForKey(key);
        texture = cache->addImage(image, key);
    }
    image->release();
    if (!texture) engine::log("GifBase: no texture for frame %d of \"%s\"", index, key.c_str());
    return texture;
}

GIFMovie* GifBase::getGifMovie()
{
    return m_movie;
}

void GifBase::setGifMovie(GIFMovie* movie)
{
    // Without this test, setting the same movie again would delete it and keep a dangling pointer.
    if (movie == m_movie) return;
    delete m_movie;
    m_movie = movie;
}

int GifBase::getRepeat()
{
    return m_repeat;
}

void GifBase::setRepeat(int repeat)
{
    m_repeat = repeat;
}

const GifBase::LastFrameCallBack& GifBase::getLastFrameCallBack()
{
    return m_lastFrameCallBack;
}

void GifBase::setLastFrameCallBack(const LastFrameCallBack& callBack)
{
    m_lastFrameCallBack = callBack;
}

void GifBase::update(float dt)
{
    // Steps longer than a second are dropped whole, so the animation does not jump after a long
    // stall.
    if (dt > 1.0f) return;
    updateGif(static_cast<int>(dt * 1000.0f));
}

void GifBase::countPass()
{
    // Counting stops at 0, so a sprite told to play without end never wraps round to a last pass.
    if (!isLastFrame() || m_repeat <= 0) return;
    // With a repeat of 2, the first arrival at the last frame leaves 1 and returns; the second
    // leaves 0, stops the updates and runs the callback.
    if (--m_repeat > 0) return;
    unscheduleUpdate();
    // Comes after unscheduleUpdate, because the sprite may no longer exist once the callback
    // returns.
    excuteCallBack();
}
