#pragma once
// The armature's own skin: a sprite that shows a bone's picture where the bone and its skin data put it.
//
// A skin on a bone has the bone's armature as its parent without being one of the armature's children:
// the armature draws it (with its own transform), and its node-to-world transform is the true one, so
// converting a point of the picture to world space works as for any sprite. Its position, turns and scale
// are those of the bone's transform combined with the skin data, in the armature's space; they are set
// again whenever the bone's transform changes, so a caller may move the skin until the bone next moves.

#include <string>

#include "editor/armature/SkinData.h"
#include "engine/scene/Sprite.h"

namespace engine {

class SpriteFrame;

namespace armature {

class Bone;

class Skin : public Sprite {
public:
    // An empty skin (no picture), or one showing a file, a frame or a frame of the sprite-frame cache; null
    // (logged) when the picture cannot be had.
    static Skin* create();
    static Skin* create(const std::string& filename);
    static Skin* createWithSpriteFrame(SpriteFrame* frame);
    static Skin* createWithSpriteFrameName(const std::string& name);

    // Placement on the bone; with useColor the skin takes the data's colour and opacity now.
    void setSkinData(const SkinData& data);
    const SkinData& getSkinData() const { return _skinData; }

    // The bone the skin is a display of, or null.
    Bone* getBone() const { return _bone; }
    // Set by the bone's display manager when the skin is added or removed.
    void setBone(Bone* bone);

    // The bone's transform in the armature combined with the skin data (the skin data alone without a
    // bone), written into the skin's position, rotation skews and scale.
    void updateArmatureTransform();

protected:
    Skin() = default;

private:
    Bone* _bone = nullptr;
    SkinData _skinData;
};

} // namespace armature
} // namespace engine
