/*
 * Plays a GIF by keeping its decoder and rebuilding one cached texture whenever the clock reaches
 * another frame. init loads the movie and shows time 0; updateGif then moves the clock, uploads
 * the new canvas and lets countPass check for the end of a pass. The instance id in the texture
 * key stops two sprites of one file from replacing each other's picture.
 */
#include "Component/extend/gif/InstantGif.h"

#include <climits>
#include <cstdio>

#include "Component/extend/gif/GIFMovie.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"

namespace {
unsigned int nextInstanceId = 0;
} // namespace

InstantGif* InstantGif::create(const std::string& path, int repeat)
{
    return engine::create(new InstantGif(), path, repeat);
}

InstantGif::InstantGif() : m_instanceId(nextInstanceId)
{
    // The value with all bits set is never handed out.
    if (++nextInstanceId == UINT_MAX) nextInstanceId = 0;
}

InstantGif::~InstantGif()
{
    setGifMovie(nullptr);
    engine::TextureCache* textureCache = engine::TextureCache::getInstance();
    textureCache->removeTextureForKey(getGifFrameName(0));
    removeAllChildren();
    textureCache->removeUnusedTextures();
}

bool InstantGif::init(const std::string& path, int repeat)
{
    setRepeat(repeat);
    setGifMovie(GIFMovie::create(path.c_str()));
    if (!m_movie || m_movie->getGifCount() < 1) {
        engine::log("InstantGif: cannot play \"%s\"", path.c_str());
        return false;
    }
    m_movie->setTime(0);
    engine::Texture2D* texture = createTexture(m_movie->bitmap(), 0, false);
    if (!texture || !initWithTexture(texture)) {
        engine::log("InstantGif: cannot show \"%s\"", path.c_str());
        return false;
    }
    // A single frame never changes, so no clock is run for it.
    if (m_movie->getGifCount() >= 2) scheduleUpdate();
    return true;
}

std::string InstantGif::getGifFrameName(int index)
{
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "_instant_%u", m_instanceId);
    return m_gifPath + suffix;
}

void InstantGif::updateGif(int ms)
{
    // appendTime is false while the same frame stays due, so one frame is not uploaded or counted
    // twice.
    if (!m_movie || !m_movie->appendTime(ms)) return;
    if (engine::Texture2D* texture = createTexture(m_movie->bitmap(), 0, false)) setTexture(texture);
    countPass();
}
