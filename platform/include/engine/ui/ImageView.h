#pragma once
// A picture as a widget: a file or a sprite-sheet frame, at its own size or stretched to a given one.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture is logged; the view keeps its size and draws nothing.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _textureFile; }
    // Shows only this part of the picture (texture pixels, origin top-left).
    void setTextureRect(const Rect& rect);

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    ImageView();
    ~ImageView() override;
    void onSizeChanged() override;

    Sprite* _picture = nullptr;
    bool _hasPicture = false;
    std::string _textureFile;
    Size _pictureSize;
};

} // namespace ui
} // namespace engine
