/*
 * Builds one nail as a tree of nodes and restyles it mostly by loading new textures into the same
 * sprites. Stickers and decorations share one path: makeDecoSprite wires a sprite's callbacks,
 * addAnimated or addRestored places it, and one map per layer remembers its picture. The maps hold
 * bare pointers, so an entry must not outlive its sprite. Choose a shape before adding sprites,
 * since each is handed the active rectangle of that moment.
 */
#include "nail/NailItem.h"

#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "nail/NailDecoSprite.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Where the container lies in the nail node.
const Vec2 kContainerPosition(300.0f, 300.0f);
// How far a new sticker starts below the nail's centre, and its scale before it settles.
constexpr float kEntryDrop = 200.0f;
constexpr float kEntryScale = 1.3f;
constexpr float kEntryMove = 0.2f;
constexpr float kEntrySettle = 1.5f;
constexpr float kEntryPeriod = 0.3f;
constexpr float kDecoMaxScale = 2.0f;
constexpr float kDecoMinScale = 0.5f;
constexpr float kDeleteShrink = 0.01f;
constexpr float kDeleteDuration = 0.2f;
// Height taken off the top of the nail picture by each shape (1 to 5): stickers may not stay there.
constexpr float kShapeCut[] = {0.0f, 65.0f, 40.0f, 95.0f, 120.0f};
// Must equal the number of entries in kShapeCut, since updateNailShape checks the shape against it
// before indexing the table.
constexpr int kShapeCount = 5;
// The polisher: a stroke leg takes 0.1 s and every place gets three back-and-forth strokes.
constexpr float kStrokeLeg = 0.1f;
// Six legs of 0.1 s make 0.6 s a place; the three places of buffingNail add up to the 1.8 s of
// NailItem::kBuffingDuration, so these values must change together.
constexpr unsigned int kStrokesPerPlace = 3;
constexpr float kPolisherScale = 6.0f;

std::string picture(const std::string& folder, int number)
{
    return folder + "/" + std::to_string(number) + ".png";
}

std::string shapeFolder(int shape)
{
    char folder[64];
    std::snprintf(folder, sizeof folder, NailItem::kShapeFolder, shape);
    return folder;
}

engine::Sprite* spriteOrEmpty(const std::string& path)
{
    if (engine::Sprite* sprite = engine::Sprite::create(path)) return sprite;
    engine::log("NailItem: the picture %s does not load", path.c_str());
    return engine::Sprite::create();
}

// The zero anchor counts for the position only once the layer stops ignoring it; the layer then
// shares its parent's origin and coordinates.
engine::LayerColor* invisibleLayer(const engine::Color4B& color, const Size& size)
{
    engine::LayerColor* layer = engine::LayerColor::create(color, size.width, size.height);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setPosition(Vec2::ZERO);
    return layer;
}

engine::Repeat* strokes(const Vec2& leg)
{
    auto* there = engine::MoveBy::create(kStrokeLeg, leg);
    return engine::Repeat::create(engine::Sequence::create(there, there->reverse()), kStrokesPerPlace);
}

} // namespace

NailItem* NailItem::create()
{
    return engine::create(new NailItem());
}

// The children go first so that their textures lose these holders before the cache looks for
// unused ones; the other order would leave them cached.
NailItem::~NailItem()
{
    removeAllChildrenWithCleanup(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool NailItem::init()
{
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);

    const std::string first = picture(kUnremovedFolder, 1);
    bottom = spriteOrEmpty(first);
    const Size size = bottom->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    nailContainer = engine::LayerColor::create(engine::Color4B(255, 255, 0, 0), size.width, size.height);
    nailContainer->setIgnoreAnchorPointForPosition(false);
    nailContainer->setAnchorPoint(Vec2(0.5f, 0.0f));
    nailContainer->setPosition(kContainerPosition);
    addChild(nailContainer);

    clippingNode = engine::ClippingNode::create();
    clippingNode->setAlphaThreshold(0.0f);
    clippingNode->setContentSize(size);
    clippingNode->setAnchorPoint(Vec2(0.5f, 0.0f));
    // Half the width cancels the 0.5 anchor: at a width of 200 the left edge is 100 - 100 = 0, so
    // the clipping node and the container share one origin.
    clippingNode->setPosition(Vec2(size.width / 2, 0.0f));
    nailContainer->addChild(clippingNode);
    // Before a shape is chosen the nail picture itself is the mask.
    setClippingStencil(first);

    bottom->setPosition(centre);
    // The clipping node's children are added here without a z order, so the order of these calls
    // is the back-to-front order.
    clippingNode->addChild(bottom);

    smearNode = SmearNode::create(picture(kUnremovedFolder, 3), kPolishBrush);
    if (smearNode) {
        smearNode->setPosition(centre);
        // A new nail shows the old polish whole.
        smearNode->drawSelf();
        clippingNode->addChild(smearNode);
        smearNode->antiAliasing();
        smearNode->setPrecentEnable(true);
        // The flag is only raised here: exactly 0.4 is not enough, 0.41 is, and a lower value
        // reported later does not clear it.
        smearNode->setPercentDelegate([this](float covered) {
            if (covered > kCleanCoverage) nailCleanSuccess = true;
        });
    } else {
        engine::log("NailItem: no polish canvas; the nail cannot be painted");
    }

    pattern = engine::Sprite::create();
    pattern->setPosition(centre);
    clippingNode->addChild(pattern);
    top = spriteOrEmpty(picture(kUnremovedFolder, 4));
    top->setPosition(centre);
    clippingNode->addChild(top);

    stickerLayer = invisibleLayer(engine::Color4B(255, 0, 0, 0), size);
    clippingNode->addChild(stickerLayer);
    decorateLayer = invisibleLayer(engine::Color4B(255, 0, 0, 0), size);
    // Outside the clipping node, hence unmasked, and added after it, hence in front of the masked
    // layers.
    nailContainer->addChild(decorateLayer);
    return true;
}

int NailItem::getNailIndex()
{
    return nailIndex;
}
void NailItem::setNailIndex(int index)
{
    nailIndex = index;
}
engine::LayerColor* NailItem::getNailContainer()
{
    return nailContainer;
}
// Like the other node setters below, this replaces the pointer only: the old node stays in the
// tree and the new one is not added, so the caller must arrange both.
void NailItem::setNailContainer(engine::LayerColor* container)
{
    nailContainer = container;
}
engine::ClippingNode* NailItem::getClippingNode()
{
    return clippingNode;
}
void NailItem::setClippingNode(engine::ClippingNode* node)
{
    clippingNode = node;
}
engine::Sprite* NailItem::getBottom()
{
    return bottom;
}
void NailItem::setBottom(engine::Sprite* sprite)
{
    bottom = sprite;
}
SmearNode* NailItem::getSmearNode()
{
    return smearNode;
}
void NailItem::setSmearNode(SmearNode* canvas)
{
    smearNode = canvas;
}
engine::Sprite* NailItem::getPattern()
{
    return pattern;
}
void NailItem::setPattern(engine::Sprite* sprite)
{
    pattern = sprite;
}
engine::Sprite* NailItem::getTop()
{
    return top;
}
void NailItem::setTop(engine::Sprite* sprite)
{
    top = sprite;
}
engine::LayerColor* NailItem::getStickerLayer()
{
    return stickerLayer;
}
void NailItem::setStickerLayer(engine::LayerColor* layer)
{
    stickerLayer = layer;
}
engine::LayerColor* NailItem::getDecorateLayer()
{
    return decorateLayer;
}
void NailItem::setDecorateLayer(engine::LayerColor* layer)
{
    decorateLayer = layer;
}
Rect NailItem::getActiveRect()
{
    return activeRect;
}
void NailItem::setActiveRect(const Rect& rect)
{
    activeRect = rect;
}
bool NailItem::getNailCleanSuccess()
{
    return nailCleanSuccess;
}
void NailItem::setNailCleanSuccess(bool clean)
{
    nailCleanSuccess = clean;
}
bool NailItem::getNailClip()
{
    return nailClip;
}
void NailItem::setNailClip(bool clipped)
{
    nailClip = clipped;
}
bool NailItem::getNailBuffing()
{
    return nailBuffing;
}
void NailItem::setNailBuffing(bool buffed)
{
    nailBuffing = buffed;
}
bool NailItem::getEnteredDesign()
{
    return enteredDesign;
}
void NailItem::setEnteredDesign(bool entered)
{
    enteredDesign = entered;
}

void NailItem::onEnter()
{
    Layer::onEnter();
}

void NailItem::onExit()
{
    Layer::onExit();
}

void NailItem::changePicture(engine::Sprite* sprite, const std::string& path)
{
    if (!sprite) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) {
        engine::log("NailItem: the picture %s does not load", path.c_str());
        return;
    }
    sprite->setTexture(texture);
    // The rectangle must follow the texture, or a picture of another size would be shown through
    // the old one's rectangle.
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void NailItem::setClippingStencil(const std::string& path)
{
    if (!clippingNode) return;
    engine::Sprite* stencil = engine::Sprite::create(path);
    if (!stencil) {
        // The old mask stays: a nail without one would show its whole square.
        engine::log("NailItem: the stencil %s does not load", path.c_str());
        return;
    }
    const Size& size = clippingNode->getContentSize();
    stencil->setPosition(Vec2(size.width / 2, size.height / 2));
    clippingNode->setStencil(stencil);
}

void NailItem::updateNailShape(int shape)
{
    if (shape < 1 || shape > kShapeCount) {
        engine::log("NailItem: there is no nail shape %d", shape);
        return;
    }
    nailIndex = shape;
    const std::string folder = shapeFolder(shape);
    setBottom(picture(folder, 1));
    setClippingStencil(picture(folder, 2));
    setTop(picture(folder, 4));
    // Taken after setBottom so that it has the new picture's size; the origin is then zeroed
    // because the rectangle is in nail space.
    Rect rect = bottom->getBoundingBox();
    rect.origin = Vec2::ZERO;
    // Only the height shrinks, so the cut is at the top: shape 4 with a picture 400 high leaves
    // 400 - 95 = 305.
    rect.size.height -= kShapeCut[shape - 1];
    activeRect = rect;
}

void NailItem::trimNail()
{
    setBottom(picture(kTrimmedFolder, 1));
    setTop(picture(kTrimmedFolder, 3));
    nailClip = true;
}

void NailItem::skipHandTool()
{
    setBottom(picture(kBuffedFolder, 1));
    setTop(picture(kBuffedFolder, 4));
}

void NailItem::buffingNail(const std::function<void()>& onDone)
{
    engine::Sprite* polisher = spriteOrEmpty(kPolisherPicture);
    polisher->setAnchorPoint(Vec2::ZERO);
    polisher->setScale(kPolisherScale);
    polisher->setRotation(-45.0f);
    polisher->setPosition(Vec2(100.0f, 440.0f));
    // A child of the nail node, not of the container: it is not masked, its positions are in the
    // nail node's space, and renderNail does not draw it.
    addChild(polisher);
    RVAudioUtil::getInstance()->playEffect(kPolisherSound, true);

    // Makes an action that jumps the polisher to its next place. The bare pointer holds because
    // the polisher itself runs these actions.
    auto place = [polisher](float rotation, const Vec2& position) {
        return engine::CallFunc::create([polisher, rotation, position] {
            polisher->setRotation(rotation);
            polisher->setPosition(position);
        });
    };
    // Pictures and flag are set before onDone, so the callback finds a buffed nail. stopAllEffect
    // ends every running effect, not just the polisher's.
    auto finish = engine::CallFunc::create([this, onDone] {
        skipHandTool();
        nailBuffing = true;
        if (onDone) onDone();
        RVAudioUtil::getInstance()->stopAllEffect();
    });
    polisher->runAction(engine::Sequence::create(strokes(Vec2(50.0f, 50.0f)), place(10.0f, Vec2(150.0f, 650.0f)),
                                                 strokes(Vec2(50.0f, 0.0f)), place(55.0f, Vec2(200.0f, 750.0f)),
                                                 strokes(Vec2(-50.0f, 50.0f)), finish, engine::RemoveSelf::create()));
}

// Gives new and restored sprites the same limits and callbacks. The caller must add the sprite to
// a layer and its map, because onNailDecoReordered ignores a sprite that is in neither map.
NailDecoSprite* NailItem::makeDecoSprite(const std::string& path)
{
    NailDecoSprite* sprite = NailDecoSprite::create(path);
    if (!sprite) {
        engine::log("NailItem: the decoration %s does not load", path.c_str());
        return nullptr;
    }
    sprite->setactiveRect(activeRect);
    sprite->deleteCallback = [this](engine::Ref* sender) { deleteNailDecoSprite(sender); };
    sprite->reorderCallback = [this](engine::Ref* sender) { onNailDecoReordered(sender); };
    sprite->setMaxScale(kDecoMaxScale);
    sprite->setMinScale(kDecoMinScale);
    sprite->setTouchEnable(true);
    return sprite;
}

void NailItem::addAnimated(engine::LayerColor* layer, DecoPaths& paths, const std::string& path)
{
    NailDecoSprite* sprite = layer ? makeDecoSprite(path) : nullptr;
    if (!sprite) return;
    const Size& size = layer->getContentSize();
    sprite->setPosition(Vec2(size.width / 2, size.height / 2 - kEntryDrop));
    // The count before this sprite is recorded serves as its z order: the first gets 0, the fourth
    // 3.
    layer->addChild(sprite, static_cast<int>(paths.size()));
    sprite->setScale(kEntryScale);
    // Stickers too head for the centre of the decoration layer, so that layer must exist for
    // either kind; init gives both layers the same size and origin.
    const Size& centre = decorateLayer->getContentSize();
    // The steps run one after the other: 0.2 s of flight at scale 1.3, then 1.5 s of elastic
    // settling to 1.0.
    sprite->runAction(engine::Sequence::create(
        engine::MoveTo::create(kEntryMove, Vec2(centre.width / 2, centre.height / 2)),
        engine::EaseElasticOut::create(engine::ScaleTo::create(kEntrySettle, 1.0f), kEntryPeriod)));
    paths[sprite] = path;
}

// The stored name is the picture's path. No entry animation runs, and the stored z order is used
// instead of the count.
void NailItem::addRestored(engine::LayerColor* layer, DecoPaths& paths, const TransformInfo& info)
{
    NailDecoSprite* sprite = layer ? makeDecoSprite(info.name) : nullptr;
    if (!sprite) return;
    sprite->setPosition(info.position);
    sprite->setScale(info.scale);
    sprite->setRotation(info.rotation);
    layer->addChild(sprite, info.zorder);
    paths[sprite] = info.name;
}

void NailItem::addSticker(const std::string& path)
{
    addAnimated(stickerLayer, stickerPaths, path);
}

void NailItem::addDecorate(const std::string& path)
{
    addAnimated(decorateLayer, decoratePaths, path);
}

void NailItem::addSticker(TransformInfo info)
{
    addRestored(stickerLayer, stickerPaths, info);
}

void NailItem::addDecorate(TransformInfo info)
{
    addRestored(decorateLayer, decoratePaths, info);
}

// The map is emptied together with the layer, because its keys would dangle once the layer has
// dropped the sprites.
void NailItem::clearLayer(engine::LayerColor* layer, DecoPaths& paths)
{
    if (layer) layer->removeAllChildrenWithCleanup(true);
    paths.clear();
}

void NailItem::clearStickers()
{
    clearLayer(stickerLayer, stickerPaths);
}

void NailItem::clearDecorates()
{
    clearLayer(decorateLayer, decoratePaths);
}

// Returns a copy: changing it does not change the nail, and its sprite pointers are good only
// while the sprites exist.
NailItem::DecoPaths NailItem::getStickers()
{
    return stickerPaths;
}

NailItem::DecoPaths NailItem::getDecorates()
{
    return decoratePaths;
}

void NailItem::deleteNailDecoSprite(engine::Ref* sender)
{
    auto* sprite = dynamic_cast<NailDecoSprite*>(sender);
    if (!sprite) return;
    // Forgotten at once: a design stored while it shrinks does not hold it.
    stickerPaths.erase(sprite);
    decoratePaths.erase(sprite);
    sprite->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kDeleteDuration, sprite->getScaleX() * kDeleteShrink,
                                                         sprite->getScaleY() * kDeleteShrink),
                                 engine::RemoveSelf::create()));
}

// The maps tell which layer the sender belongs to; one already forgotten by deleteNailDecoSprite
// is in neither and is left alone.
void NailItem::onNailDecoReordered(engine::Ref* sender)
{
    auto* sprite = dynamic_cast<NailDecoSprite*>(sender);
    engine::LayerColor* layer = nullptr;
    size_t count = 0;
    if (sprite && stickerPaths.count(sprite)) {
        layer = stickerLayer;
        count = stickerPaths.size();
    } else if (sprite && decoratePaths.count(sprite)) {
        layer = decorateLayer;
        count = decoratePaths.size();
    }
    if (!layer) return;
    const int grabbedZ = sprite->getLocalZOrder();
    const engine::Vector<engine::Node*> children = layer->getChildren();
    for (engine::Node* child : children) {
        if (dynamic_cast<NailDecoSprite*>(child) && child->getLocalZOrder() > grabbedZ)
            child->setLocalZOrder(child->getLocalZOrder() - 1);
    }
    // With z orders 0, 1, 2, 3 and the sprite at 1 grabbed, 2 and 3 move down to 1 and 2 and the
    // grabbed one gets 4, the count. The others keep their order among themselves.
    sprite->setLocalZOrder(static_cast<int>(count));
}

engine::RenderTexture* NailItem::renderNail()
{
    if (!nailContainer) return nullptr;
    const Size& size = nailContainer->getContentSize();
    // The clipping node masks through the stencil buffer, so the texture needs a stencil
    // attachment of its own. Decorations reaching beyond the container's size are cut off.
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(size.width), static_cast<int>(size.height), engine::RenderTexture::PixelFormat::RGBA8888,
        engine::RenderTexture::kDepth24Stencil8);
    if (!texture) return nullptr;
    const Vec2 anchor = nailContainer->getAnchorPoint();
    const Vec2 position = nailContainer->getPosition();
    // Puts the container's lower-left corner at the texture's origin for the drawing; place and
    // anchor are restored afterwards so that the nail on the stage does not move.
    nailContainer->setPosition(Vec2::ZERO);
    nailContainer->setAnchorPoint(Vec2::ZERO);
    texture->begin();
    nailContainer->visit();
    texture->end();
    nailContainer->setPosition(position);
    nailContainer->setAnchorPoint(anchor);
    // Visiting only queues draw commands; running them now fills the texture before the caller
    // gets it.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    texture->getSprite()->getTexture()->setAntiAliasTexParameters();
    return texture;
}

void NailItem::showSmearPrompt()
{
    if (!clippingNode || clippingNode->getChildByTag(kSmearPromptTag)) return;
    if (!engine::SettingsStore::getInstance()->getBoolForKey(kShowSmearPromptKey, true)) return;
    engine::Node* prompt = LmHelper::loadRunCSBAction(kSmearPromptFile, kSmearPromptAnimation, true, nullptr);
    if (!prompt) {
        engine::log("NailItem: no smear prompt in %s", kSmearPromptFile);
        return;
    }
    prompt->setPosition(bottom->getPosition());
    clippingNode->addChild(prompt, 0, kSmearPromptTag);
}

// The settings key names no nail, so forever turns the prompt off for all nails; a prompt already
// showing on another nail stays.
void NailItem::removeSmearPrompt(bool forever)
{
    if (forever) {
        engine::SettingsStore::getInstance()->setBoolForKey(kShowSmearPromptKey, false);
        engine::SettingsStore::getInstance()->flush();
    }
    // The prompt lives under the clipping node; one put straight into the container goes as well.
    for (engine::Node* parent : {static_cast<engine::Node*>(clippingNode), static_cast<engine::Node*>(nailContainer)}) {
        if (!parent) continue;
        if (engine::Node* prompt = parent->getChildByTag(kSmearPromptTag)) prompt->removeFromParent();
    }
}

void NailItem::setSmearTarget(const std::string& path)
{
    if (smearNode) smearNode->setTarget(path);
}

void NailItem::setSmearTarget(const engine::Color4B& color)
{
    if (smearNode) smearNode->setTarget(color);
}

void NailItem::setSmearPaint(const std::string& path, SmearNode::PaintType type)
{
    if (smearNode) smearNode->setPaint(path, type);
}

void NailItem::setPattern(const std::string& path)
{
    changePicture(pattern, path);
}

void NailItem::setBottom(const std::string& path)
{
    changePicture(bottom, path);
}

void NailItem::setTop(const std::string& path)
{
    changePicture(top, path);
}

// The address is taken as a Node pointer, since a cast to another base may give a different
// number; the reporting side must do the same. It identifies the nail only while it lives, as a
// later object can get the same address.
std::string NailItem::getIdentity() const
{
    return std::to_string(reinterpret_cast<long>(static_cast<const engine::Node*>(this)));
}
