#pragma once
// Digits and the like from a character-map picture: equal cells of itemWidth x itemHeight pixels,
// left to right and then top to bottom, the first cell showing startCharacter and each next cell the
// next character code.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Texture2D;

namespace ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharacter);
    bool init() override;

    // A picture that cannot be loaded is logged; the string is kept and nothing is drawn.
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharacter);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapFile() const { return _charMapFile; }
    // Characters outside the map are left as gaps.
    size_t getStringLength() const { return _text.size(); }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    TextAtlas();
    ~TextAtlas() override;
    void onSizeChanged() override;
    void rebuildGlyphs();

    Node* _glyphs = nullptr;
    Texture2D* _texture = nullptr;
    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    unsigned char _startCharacter = '0';
};

} // namespace ui
} // namespace engine
