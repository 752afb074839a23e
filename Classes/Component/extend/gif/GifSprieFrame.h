#pragma once
// A decoded GIF frame kept as a sprite frame, with its duration and index.

#include "Component/extend/gif/GifFrame.h"

namespace engine {
class SpriteFrame;
}

class GifSprieFrame {
public:
    GifSprieFrame();
    virtual ~GifSprieFrame();
    GifSprieFrame(const GifSprieFrame&) = delete;
    GifSprieFrame& operator=(const GifSprieFrame&) = delete;

    void setFrameData(const gif::FrameData& data) { m_frameData = data; }
    // Retains the new frame and releases the old one.
    void setSpriteFrame(engine::SpriteFrame* frame);
    engine::SpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    unsigned int index() const { return m_frameData.m_index; }
    // ms
    unsigned int duration() const { return m_frameData.m_duration; }

private:
    gif::FrameData m_frameData;
    engine::SpriteFrame* m_spriteFrame;
};
