#pragma once
// A sticker or decoration on a nail. It handles like every decoration sprite (one finger drags, a second
// anywhere pinches and turns it, one held in the whole program at a time, a faint ghost above it while
// held), but reports to its nail: when grabbed it asks to come to the front (reorderCallback), and when
// let go without overlapping its active rectangle, in its parent's space, it asks to be deleted
// (deleteCallback).
//
//     NailDecoSprite* sticker = NailDecoSprite::create("content/Nail/sticker/3.png");
//     sticker->setactiveRect(nail->getActiveRect());
//     sticker->deleteCallback = [nail](engine::Ref* sprite) { nail->deleteNailDecoSprite(sprite); };
//     sticker->reorderCallback = [nail](engine::Ref* sprite) { nail->onNailDecoReordered(sprite); };
//     sticker->setMaxScale(2.0f);
//     sticker->setMinScale(0.5f);
//     sticker->setTouchEnable(true);

#include <functional>
#include <string>

#include "Component/runtimeLibs/tool_core/DecoSprite.h"

class NailDecoSprite : public DecoSprite {
public:
    using Callback = std::function<void(engine::Ref*)>;

    // The sprite of the picture, or null when it does not load.
    static NailDecoSprite* create(const std::string& path);

    // The picture path the sprite was made from.
    const std::string& getImagePath() const { return getFileName(); }

    // Assigned directly by the owning nail.
    Callback deleteCallback;
    Callback reorderCallback;

protected:
    NailDecoSprite();

    void grabbed() override;
    void dropped() override;
};
