#pragma once
// A loading bar: a picture shown from one end up to a percent of its width (0-100, fractions allowed).

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class LoadingBar : public Widget {
public:
    // The end the bar grows from.
    enum class Direction {
        LEFT = 0,
        RIGHT = 1,
    };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0.0f);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0.0f);
    bool init() override;

    // A missing picture is logged; the bar keeps its percent and draws nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _textureFile; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    LoadingBar();
    ~LoadingBar() override;
    void onSizeChanged() override;
    void updateBar();

    Sprite* _bar = nullptr;
    bool _hasPicture = false;
    std::string _textureFile;
    // The whole picture's rect in its texture, its rotation and natural size.
    Rect _fullRect;
    bool _rotated = false;
    Size _pictureSize;
    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
};

} // namespace ui
} // namespace engine
