#pragma once
// A decoration the player handles directly: one finger drags it, two pinch it (scale 0.3..1.2) and twist
// it, pivoting where the first finger took hold. While it is held a faint copy of it shows above the
// scene. Released outside its active rectangle it reports itself through the delete callback. Only one
// decoration sprite is held at a time.
//
//     DecoSprite* deco = DecoSprite::create("deco/star.png");
//     deco->setactiveRect(nailRect);                 // screen space
//     deco->m_deleteCallback = [](engine::Ref* sprite) { ... };
//     layer->addChild(deco);
//     deco->setTouchEnable(true);

#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

class DecoSprite : public engine::Sprite {
public:
    // True while any decoration sprite is held.
    static bool isHasDecoSelect;

    static DecoSprite* create(const std::string& file);
    // The picture, then initData; false when the picture does not load.
    virtual bool init(const std::string& file);
    using engine::Sprite::init;
    void initData(const std::string& file);

    virtual float getMinScale() { return m_minScale; }
    virtual void setMinScale(float scale) { m_minScale = scale; }
    virtual float getMaxScale() { return m_maxScale; }
    virtual void setMaxScale(float scale) { m_maxScale = scale; }
    // Claims a touch: the first finger on the sprite when no decoration is held, the second anywhere.
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    // One finger drags; two scale and turn.
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    // The last finger up: released, and reported when outside the active rectangle.
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    // The last finger cancelled: released, without hiding the ghost or checking the rectangle.
    virtual void touchcancel(engine::Touch* touch, engine::Event* event);
    // Replaces the sprite's listeners by one that swallows the touches it claims (or none).
    virtual void setTouchEnable(bool enabled);

    void setactiveRect(const engine::Rect& rect) { m_activeRect = rect; }
    const engine::Rect& getActiveRect() const { return m_activeRect; }
    // The sprite's rectangle on the screen (scales of the ancestors applied, rotation not).
    engine::Rect getViewRect();
    // Moves the anchor point under the screen point without moving the sprite.
    void achorMagic(const engine::Vec2& point);

    const std::string& getFileName() const { return m_fileName; }
    engine::Sprite* getGhost() const { return m_ghost; }
    size_t getHeldTouchCount() const { return m_touches.size(); }

    // A held sprite taken off the stage lets go: otherwise no decoration could be held again.
    void onExit() override;

    std::function<void(engine::Ref*)> m_deleteCallback;

protected:
    DecoSprite() = default;
    ~DecoSprite() override;

    // The first finger has taken the sprite: it comes in front of the siblings of its own z.
    virtual void grabbed();
    // The last finger is up: outside the active rectangle (screen space) the delete callback hears of it.
    virtual void dropped();
    // The bounding box in the parent's space with its origin in screen space.
    engine::Rect screenBox() const;
    // Forgets every finger; clears the class-wide flag when this sprite held one.
    void letGo();

    float m_minScale = 0.3f;
    float m_maxScale = 1.2f;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    // Retained while held.
    engine::Vector<engine::Touch*> m_touches;
    float m_startDistance = 0.0f;
    float m_startScale = 1.0f;
    float m_startAngle = 0.0f;
    float m_startRotation = 0.0f;
    engine::Sprite* m_ghost = nullptr;
    std::string m_fileName;
    engine::Rect m_activeRect;
};
