#pragma once
// A slider: a bar, the part of it up to the percent drawn with a progress picture, and a ball the
// finger drags. The percent is a whole number from 0 to the maximum (100 by default); a touch sets it
// from where the finger is along the bar.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class Slider : public Widget {
public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED = 0,
        ON_SLIDEBALL_DOWN = 1,
        ON_SLIDEBALL_UP = 2,
        ON_SLIDEBALL_CANCEL = 3,
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& ball, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture is logged; the slider still works over its custom size.
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type = TextureResType::LOCAL);
    void loadBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..maximum; no event.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // At least 1; the percent is clamped to it.
    void setMaxPercent(int maximum);
    int getMaxPercent() const { return _maxPercent; }

    // One listener: setting one replaces the last. Percent changes are reported when a touch changes
    // the percent.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    // The bar's box, and the ball's too.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    Sprite* getBallRenderer() const { return _ballNormal; }

protected:
    Slider();
    ~Slider() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    // The percent for a world point along the bar.
    int percentAt(const Vec2& worldPoint) const;
    void setPercentFromTouch(int percent);
    void updateVisuals();
    void dispatchEvent(EventType type);

    Sprite* _bar = nullptr;
    Sprite* _progressBar = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    bool _hasBar = false;
    bool _hasProgressBar = false;
    bool _hasBallPressed = false;
    bool _hasBallDisabled = false;
    Size _barSize;
    Rect _progressRect;
    bool _progressRotated = false;
    int _percent = 0;
    int _maxPercent = 100;
    EventCallback _eventCallback;
};

} // namespace ui
} // namespace engine
