#include "nail/NailDecoSprite.h"

// The base keeps its held touches in a vector of them.
#include "engine/events/Touch.h"

NailDecoSprite::NailDecoSprite() = default;

NailDecoSprite* NailDecoSprite::create(const std::string& path)
{
    return engine::create(new NailDecoSprite(), path);
}

void NailDecoSprite::grabbed()
{
    if (reorderCallback) reorderCallback(this);
}

void NailDecoSprite::dropped()
{
    // The nail gives its active rectangle in the sprite's own layer, so no conversion to the screen.
    if (!getBoundingBox().intersectsRect(getActiveRect()) && deleteCallback) deleteCallback(this);
}
