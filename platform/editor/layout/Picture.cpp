/*
 * Loads the image a layout names, either a sprite sheet frame or a file of its own, and puts it on
 * a node. applyTo chooses the route by the node's dynamic type: a sprite receives the loaded frame
 * or texture, while image views and buttons receive a name and a resource type. When loading
 * fails, the node is left as it was and the result is false.
 */
#include "editor/layout/Picture.h"

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace engine {
namespace editor {

SpriteFrame* Picture::loadFrame() const
{
    if (frame.empty()) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The sheet is registered once. The lookup below goes by frame name alone, so a picture
    // without a sheet needs its frame in the cache already.
    if (!sheet.empty() && !cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
    return cache->getSpriteFrameByName(frame);
}

Texture2D* Picture::loadTexture() const
{
    if (file.empty()) return nullptr;
    return TextureCache::getInstance()->addImage(file);
}

bool Picture::applyTo(Node* node) const
{
    if (!node || empty()) return false;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (isFrame()) {
            SpriteFrame* spriteFrame = loadFrame();
            if (!spriteFrame) return false;
            sprite->setSpriteFrame(spriteFrame);
            return true;
        }
        Texture2D* texture = loadTexture();
        if (!texture) return false;
        sprite->setTexture(texture);
        // A new picture is shown whole, whatever rect the old one had.
        sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        return true;
    }
    if (auto* view = dynamic_cast<ui::ImageView*>(node)) {
        // The widget is handed just a name, so the picture is loaded first: this puts the frame or
        // texture in its cache and lets a failure be returned.
        if (!loadForWidget()) return false;
        view->loadTexture(isFrame() ? frame : file, isFrame() ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL);
        return true;
    }
    if (auto* button = dynamic_cast<ui::Button*>(node)) {
        if (!loadForWidget()) return false;
        button->loadTextureNormal(isFrame() ? frame : file,
                                  isFrame() ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL);
        return true;
    }
    log("Layout: node \"%s\" shows no picture, %s ignored", node->getName().c_str(), describe().c_str());
    return false;
}

bool Picture::loadForWidget() const
{
    return isFrame() ? loadFrame() != nullptr : loadTexture() != nullptr;
}

std::string Picture::describe() const
{
    // Frame "coin" with sheet "items" reads: frame "coin" of "items".
    if (isFrame()) return "frame \"" + frame + "\"" + (sheet.empty() ? "" : " of \"" + sheet + "\"");
    return "picture \"" + file + "\"";
}

} // namespace editor
} // namespace engine
