#pragma once
// A picture named by a layout file: a picture file, or a frame of a sprite sheet (the sheet is loaded into
// the sprite-frame cache on first use).

#include <string>

namespace engine {

class Node;
class SpriteFrame;
class Texture2D;

namespace editor {

struct Picture {
    // A picture file found through the file utilities ("" when the picture is a frame).
    std::string file;
    // A frame of the sprite-frame cache, and the sheet (property list) that holds it ("" when it is
    // already in the cache).
    std::string frame;
    std::string sheet;

    bool empty() const { return file.empty() && frame.empty(); }
    bool isFrame() const { return !frame.empty(); }
    bool operator==(const Picture& other) const
    {
        return file == other.file && frame == other.frame && sheet == other.sheet;
    }
    bool operator!=(const Picture& other) const { return !(*this == other); }

    // The frame, its sheet loaded first; null (logged by the cache) when there is none.
    SpriteFrame* loadFrame() const;
    // The texture of the file; null (logged by the cache) when it cannot be read.
    Texture2D* loadTexture() const;
    // Shows the picture on a sprite, an image view or a button (its normal picture), whole; false,
    // logged, for a picture that cannot be loaded or a node that shows no picture.
    bool applyTo(Node* node) const;
    // For log lines.
    std::string describe() const;

private:
    // Loads the frame's sheet or the file, so a widget finds it in the caches.
    bool loadForWidget() const;
};

} // namespace editor
} // namespace engine
