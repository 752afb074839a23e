#pragma once
// The skeleton node: a skeleton instance with its animation state in the scene graph. Every frame while
// it runs, update(dt) advances the animations and poses the skeleton; draw() queues its slots' pictures
// as textured triangles, in draw order, batched while texture and blend stay the same.
//
// The skeleton's origin is the node's origin (its content size stays zero). Colours multiply: node
// colour and opacity x skeleton colour x slot colour x attachment colour. With premultiplied alpha (the
// default, as the engine's textures are) vertex colours are premultiplied and normal slots blend with
// ONE, ONE_MINUS_SRC_ALPHA; without it they stay straight and blend with SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
//
//     auto* model = SkeletonAnimation::createWithFile("animation/dress/skeleton.json",
//                                                      "animation/dress/skeleton.atlas", 1.0f);
//     model->setSkin("2");
//     model->addAnimation(0, "animation1", true, 0);

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"
#include "skeleton/TrackEntry.h"

namespace engine {
class Texture2D;
}

namespace engine::skeleton {

class AnimationState;
class AnimationStateData;
class Atlas;
class Attachment;
class Bone;
class Skeleton;
class SkeletonData;
class Slot;

class SkeletonAnimation : public Node {
public:
    // Reads the skeleton and its atlas (found through the file utilities; page pictures through the texture
    // cache), scaling every position and size by scale. Null (logged) when either file is missing or
    // broken; a page picture that is missing only leaves its regions undrawn.
    static SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale = 1.0f);
    // A new instance of data that is already read; instances share the data but never their attachments.
    static SkeletonAnimation* createWithData(SkeletonData* data);

    virtual bool initWithFile(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    virtual bool initWithData(SkeletonData* data);

    Skeleton* getSkeleton() const { return _skeleton.get(); }
    AnimationState* getState() const { return _state.get(); }
    SkeletonData* getSkeletonData() const;
    // The atlas the attachments were placed on, or null.
    Atlas* getAtlas() const;

    // Skins, bones, slots and attachments (see Skeleton). Lookups answer null for a missing name without
    // logging (callers probe for numbered slots); changes log what they cannot do.
    bool setSkin(const std::string& name);
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes the bones' world transforms now (after changing bones by hand).
    void updateWorldTransform();

    // Animations (see AnimationState).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    // Fade duration (seconds) from one animation to another; unknown names are logged.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    void setDefaultMix(float seconds);
    void setStartListener(TrackEntry::Listener listener);
    void setEndListener(TrackEntry::Listener listener);
    void setCompleteListener(TrackEntry::CompleteListener listener);

    // Speed of this node's animations (1 normal), on top of the scheduler's time scale.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Blend of normal slots (additive, multiply and screen slots keep their own).
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Whether vertex colours are premultiplied; also resets the blend of normal slots to match.
    void setPremultipliedAlpha(bool premultiplied);
    bool isPremultipliedAlpha() const { return _premultipliedAlpha; }

    // The bounds of the pictures shown, in the parent's space.
    Rect getBoundingBox() const override;

    // Advances the animations by dt seconds (times the time scale) and poses the skeleton.
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

private:
    void flushBatch(Renderer* renderer, ProgramState* state);

    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    AnimationStateData* _stateData = nullptr;
    float _timeScale = 1.0f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _premultipliedAlpha = true;

    // The batch being gathered in draw().
    std::vector<TexturedVertex> _batchVertices;
    std::vector<uint16_t> _batchIndices;
    Texture2D* _batchTexture = nullptr;
    BlendFunc _batchBlend;
    std::vector<float> _worldVertices;
};

} // namespace engine::skeleton
