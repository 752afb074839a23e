#pragma once
// A GIF sprite that turns every frame into a named sprite frame up front and then only switches frames:
// one texture per frame for a playback that costs nothing. Frame names are the path, "_" and the index.
//
//     CacheGif* logo = CacheGif::create("gif/logo.gif", 1);
//     logo->setLastFrameCallBack([](GifBase* gif) { ... });

#include <string>
#include <vector>

#include "Component/extend/gif/GifBase.h"

class GifSprieFrame;
struct GifFrame;

namespace engine {
class SpriteFrame;
}

class CacheGif : public GifBase {
public:
    // An autoreleased sprite playing the file repeat times (0 or below: without end), or null (logged).
    static CacheGif* create(const std::string& path, int repeat);

    using engine::Sprite::init;
    virtual bool init(const std::string& path, int repeat);
    // The sprite frame of a composed frame: the one cached under its name, else a new one over a new
    // texture, added to the sprite-frame cache.
    virtual engine::SpriteFrame* getGifSpriteFrame(Bitmap* bitmap, int index);

    std::string getGifFrameName(int index) override;
    int getCurrentFrameIndex() override;
    int getTotaolFrames() override;
    void updateGif(int ms) override;

protected:
    CacheGif();
    ~CacheGif() override;

    // Caches every frame of the movie; true when at least one was.
    bool initGifData(GIFMovie* movie);
    void addGifSpriteFrame(const GifFrame& frame);

    unsigned int m_totalDuration; // ms
    unsigned int m_playTime; // ms into the pass
    int m_currentIndex;
    std::vector<GifSprieFrame*> m_frames;
};
