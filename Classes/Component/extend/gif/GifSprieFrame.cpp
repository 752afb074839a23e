/*
 * Keeps one frame's sprite frame retained alongside its timing data and releases it in the
 * destructor.
 */
#include "Component/extend/gif/GifSprieFrame.h"

#include "engine/scene/SpriteFrame.h"

GifSprieFrame::GifSprieFrame() : m_frameData(0, 0), m_spriteFrame(nullptr) {}

GifSprieFrame::~GifSprieFrame()
{
    engine::safeRelease(m_spriteFrame);
}

void GifSprieFrame::setSpriteFrame(engine::SpriteFrame* frame)
{
    engine::safeAssign(m_spriteFrame, frame);
}
