#pragma once
// The base of the sprites that play an animated GIF: a given number of passes, then a callback once,
// on the last frame of the last pass; afterwards the last frame stays on show.

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

class Bitmap;
class GIFMovie;

namespace engine {
class Texture2D;
}

class GifBase : public engine::Sprite {
public:
    using LastFrameCallBack = std::function<void(GifBase*)>;

    // Whether the frame shown is the GIF's last.
    bool isLastFrame();
    // Calls the last-frame callback with this sprite, when one is set.
    void excuteCallBack();

    // The texture-cache key of a frame.
    virtual std::string getGifFrameName(int index);
    virtual int getCurrentFrameIndex();
    virtual int getTotaolFrames();
    // Plays on by ms milliseconds.
    virtual void updateGif(int ms) = 0;
    // The texture of a composed frame under getGifFrameName(index): with useCache one already cached
    // is reused, otherwise it is made anew (replacing any under the key). Null without a valid bitmap,
    // for index -1, or when it cannot be made.
    virtual engine::Texture2D* createTexture(Bitmap* bitmap, int index, bool useCache);
    virtual GIFMovie* getGifMovie();
    // The sprite owns the movie it is given; the one it had is deleted.
    virtual void setGifMovie(GIFMovie* movie);
    virtual int getRepeat();
    // Passes to play; 0 or below plays without end and never calls back.
    virtual void setRepeat(int repeat);
    virtual const LastFrameCallBack& getLastFrameCallBack();
    virtual void setLastFrameCallBack(const LastFrameCallBack& callBack);

    // Plays on by the frame time; frames longer than a second (a stall, a resume) are skipped.
    void update(float dt) override;

protected:
    GifBase();
    ~GifBase() override;

    // One pass is over when the last frame shows: counts it and, after the last pass, stops and calls back.
    void countPass();

    std::string m_gifPath;
    GIFMovie* m_movie;
    int m_repeat;
    LastFrameCallBack m_lastFrameCallBack;
};
