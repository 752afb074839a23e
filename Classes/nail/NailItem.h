#pragma once
// One fingernail of the nail salon's hand. Inside an invisible container a clipping node, masked by the
// nail's shape, holds (back to front) the nail picture, the polish canvas the polish, glitter and remover
// tools paint on, a pattern picture, a highlight picture and the sticker layer; beside it, unmasked, lies
// the decoration layer. The nail shows the care steps (old polish, trimmed, buffed) by swapping its
// pictures, keeps the care flags the salon reads, renders itself for the photo album and hands its
// stickers and decorations to the design store.
//
// Nail space is the container's space (origin at its lower-left corner); the clipping node, the sticker
// layer and the decoration layer share it. The nail node itself keeps a layer's window-sized content.
//
//     NailItem* nail = NailItem::create();
//     nail->updateNailShape(3);                       // pictures, stencil and active rectangle of shape 3
//     nail->addSticker("content/Nail/sticker/2.png"); // flies in from below the nail
//     engine::RenderTexture* picture = nail->renderNail();

#include <functional>
#include <map>
#include <string>

#include "Component/smearnode/SmearNode.h"
#include "depends/component/data/TransformInfo.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class ClippingNode;
class LayerColor;
class RenderTexture;
class Sprite;
} // namespace engine

class NailDecoSprite;

class NailItem : public engine::Layer {
public:
    using DecoPaths = std::map<NailDecoSprite*, std::string>;

    // The child of the clipping node that is the smear prompt.
    static constexpr int kSmearPromptTag = 5555;
    // Settings key: the smear prompt may still be shown (default true).
    static constexpr const char* kShowSmearPromptKey = "KEY_SHOW_SMEAR_PROMPT";
    static constexpr const char* kSmearPromptFile = "hand_1.csb";
    static constexpr const char* kSmearPromptAnimation = "hand_smear_1";
    // The first nail picture: its size is the container's; with old polish on the canvas.
    static constexpr const char* kUnremovedFolder = "content/Nail/nail/nail_unremove";
    static constexpr const char* kTrimmedFolder = "content/Nail/nail/nail_trimed";
    static constexpr const char* kBuffedFolder = "content/Nail/nail/nail_buffing";
    // "%d" is the shape, 1 to 5.
    static constexpr const char* kShapeFolder = "content/Nail/nail/%d";
    static constexpr const char* kPolishBrush = "content/Nail/solid_brush_96.png";
    static constexpr const char* kPolisherPicture = "content/Nail/tools/polisher_s.png";
    static constexpr const char* kPolisherSound = "sounds/tool/tweezers_use.mp3";
    // Seconds the polisher's strokes take in all.
    static constexpr float kBuffingDuration = 1.8f;
    // Canvas coverage above which the old polish counts as removed.
    static constexpr float kCleanCoverage = 0.4f;

    // A new nail, or null when the layer cannot be made.
    static NailItem* create();
    // Builds the container, the clipping node and the layers (old polish on the canvas); false only when
    // the layer init fails. A missing picture is logged and leaves that layer empty.
    bool init() override;

    // Shape number 1 to 5, set by updateNailShape; 0 before the first shape.
    virtual int getNailIndex();
    virtual void setNailIndex(int index);
    // Everything of the nail lies in the container.
    virtual engine::LayerColor* getNailContainer();
    virtual void setNailContainer(engine::LayerColor* container);
    // Masks its children with the shape's stencil.
    virtual engine::ClippingNode* getClippingNode();
    virtual void setClippingNode(engine::ClippingNode* clippingNode);
    // The nail picture, lowest layer.
    virtual engine::Sprite* getBottom();
    virtual void setBottom(engine::Sprite* bottom);
    // The polish canvas.
    virtual SmearNode* getSmearNode();
    virtual void setSmearNode(SmearNode* smearNode);
    // The pattern picture above the canvas (none until one is set).
    virtual engine::Sprite* getPattern();
    virtual void setPattern(engine::Sprite* pattern);
    // The highlight picture above the pattern.
    virtual engine::Sprite* getTop();
    virtual void setTop(engine::Sprite* top);
    // The stickers' layer, masked by the stencil.
    virtual engine::LayerColor* getStickerLayer();
    virtual void setStickerLayer(engine::LayerColor* layer);
    // The decorations' layer, not masked.
    virtual engine::LayerColor* getDecorateLayer();
    virtual void setDecorateLayer(engine::LayerColor* layer);
    // The part of nail space where stickers and decorations may stay.
    virtual engine::Rect getActiveRect();
    virtual void setActiveRect(const engine::Rect& rect);
    // The old polish is off (canvas coverage above 0.4).
    virtual bool getNailCleanSuccess();
    virtual void setNailCleanSuccess(bool clean);
    // trimNail ran.
    virtual bool getNailClip();
    virtual void setNailClip(bool clipped);
    // buffingNail finished.
    virtual bool getNailBuffing();
    virtual void setNailBuffing(bool buffed);
    // The player has opened this finger's design (set by the hand).
    virtual bool getEnteredDesign();
    virtual void setEnteredDesign(bool entered);

    void onEnter() override;
    void onExit() override;

    // The shape's nail, stencil and highlight pictures, and an active rectangle cut to the shape. The
    // canvas, pattern, stickers and decorations stay as they are.
    void updateNailShape(int shape);
    // A sprite of the picture, centred, becomes the clipping node's stencil (the old one leaves the stage).
    void setClippingStencil(const std::string& path);

    // The care steps: trimmed pictures; the polisher's strokes, then buffed pictures and onDone (may be
    // empty); the buffed pictures at once when the care is skipped (no flag changes).
    void trimNail();
    void buffingNail(const std::function<void()>& onDone);
    void skipHandTool();

    // A sticker (masked) or decoration (unmasked) the player picked: it flies in from below the nail.
    void addSticker(const std::string& path);
    void addDecorate(const std::string& path);
    // One restored from a stored design, at its stored place, scale, rotation and z order.
    void addSticker(TransformInfo info);
    void addDecorate(TransformInfo info);
    void clearStickers();
    void clearDecorates();
    // Every sticker (decoration) on the nail with the picture it was made from.
    DecoPaths getStickers();
    DecoPaths getDecorates();
    // The callbacks every sticker and decoration of the nail gets: shrink away and be forgotten at once;
    // come to the front of its layer.
    void deleteNailDecoSprite(engine::Ref* sender);
    void onNailDecoReordered(engine::Ref* sender);

    // A new autoreleased picture of the container's size holding the upright, unscaled nail with its layers.
    engine::RenderTexture* renderNail();

    // The looping smear hint over the nail, masked by its shape; once only, and not after it was removed
    // for ever.
    void showSmearPrompt();
    // Removes the hint; forever also stops it showing again (stored).
    void removeSmearPrompt(bool forever);

    // Forwards to the canvas and the pictures (each sprite takes the picture's size).
    void setSmearTarget(const std::string& path);
    void setSmearTarget(const engine::Color4B& color);
    void setSmearPaint(const std::string& path, SmearNode::PaintType type);
    void setPattern(const std::string& path);
    void setBottom(const std::string& path);
    void setTop(const std::string& path);

    // The nail's identity as the care logics report it in "logic_done": its address as "%ld" text. Only
    // ever compared with reported text, never turned back into a pointer.
    std::string getIdentity() const;

protected:
    NailItem() = default;
    // Removes the children, then lets the texture cache drop what nothing holds.
    ~NailItem() override;

    // The shared steps of a new sticker or decoration; null when its picture does not load (logged).
    NailDecoSprite* makeDecoSprite(const std::string& path);
    void addAnimated(engine::LayerColor* layer, DecoPaths& paths, const std::string& path);
    void addRestored(engine::LayerColor* layer, DecoPaths& paths, const TransformInfo& info);
    void clearLayer(engine::LayerColor* layer, DecoPaths& paths);
    // The sprite gets the picture and its size; a picture that does not load is logged and changes nothing.
    static void changePicture(engine::Sprite* sprite, const std::string& path);

    int nailIndex = 0;
    engine::LayerColor* nailContainer = nullptr;
    engine::ClippingNode* clippingNode = nullptr;
    engine::Sprite* bottom = nullptr;
    SmearNode* smearNode = nullptr;
    engine::Sprite* pattern = nullptr;
    engine::Sprite* top = nullptr;
    engine::LayerColor* stickerLayer = nullptr;
    engine::LayerColor* decorateLayer = nullptr;
    engine::Rect activeRect;
    bool nailCleanSuccess = false;
    bool nailClip = false;
    bool nailBuffing = false;
    bool enteredDesign = false;
    // Not retained: the layers hold the sprites.
    DecoPaths stickerPaths;
    DecoPaths decoratePaths;
};
