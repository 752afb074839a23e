#pragma once
// A GIF sprite that keeps the decoder and rebuilds its one texture whenever the frame changes:
// little memory, each step composing only the frames since the one shown.

#include <string>

#include "Component/extend/gif/GifBase.h"

class InstantGif : public GifBase {
public:
    // An autoreleased sprite playing the file repeat times (0 or below: without end), or null (logged).
    static InstantGif* create(const std::string& path, int repeat);

    using engine::Sprite::init;
    virtual bool init(const std::string& path, int repeat);

    // The key of its one texture, unique to this sprite.
    std::string getGifFrameName(int index) override;
    void updateGif(int ms) override;

protected:
    InstantGif();
    ~InstantGif() override;

    unsigned int m_instanceId;
};
