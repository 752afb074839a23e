#pragma once
// The picture-index logics: one bone painted with one picture of a numbered series, the number being
// the item the player picked in a studio's grid (studios call updateIndex through Logic_MakeUp).
//
//   Logic_MakeUp  the base: the picture index (1 until a pick) and updateIndex.
//   Logic_10      the picture "<logic folder>/<targetPath>/<index>.png" on the bone's canvas; a pick is
//                 "makeup/<targetPath>/<index>.png", reaching the canvas at the next touch.
//   Logic_12      Logic_10 starting from "makeup/<targetPath>/<index>.png" (the makeup brow tool).

#include <string>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/scene/Node.h"

class SmearBone;

namespace engine {
namespace armature {
class Armature;
class Bone;
} // namespace armature
} // namespace engine

class Logic_MakeUp : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_MakeUp)

public:
    // Stores the picture index (a pick in a studio's grid, from 1).
    virtual void updateIndex(long index);

    long getIndex() const { return m_lIndex; }

protected:
    Logic_MakeUp() = default;

    long m_lIndex = 1;
};

class Logic_10 : public Logic_MakeUp {
    DECLARE_RUNTIME_CLASS(Logic_10)

public:
    // Model check, bone lookup (logged when missing), the target path, and the bone's canvas found or made.
    void dataRefresh() override;
    // Retargets the canvas to m_sDaubTargetPath, paints (the brush as the family sets it).
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Empties the results and fades the canvas out.
    void clearResults() override;
    // Stores the index and builds "makeup/<targetPath>/<index>.png"; the canvas keeps its target.
    void updateIndex(long index) override;

    // The canvas (null while the bone is missing) and the picture it reveals; the studios reach both.
    SmearBone* m_pSmearBone = nullptr;
    std::string m_sDaubTargetPath;

    // The picture the cake's first cream tool starts with.
    static constexpr const char* kCreamFirstTarget = "cream/1";
    static constexpr const char* kCreamFirstPath = "content/cake/cream/1_1.png";

protected:
    Logic_10() = default;

    // Base set-up and the model check; the bone, or null (logged when missing).
    engine::armature::Bone* findBone();
    // The bone's canvas, or a new one revealing m_sDaubTargetPath.
    void attachCanvas(engine::armature::Bone* bone);
    // The canvas, when there is one, to m_sDaubTargetPath.
    void retarget();
    // "makeup/<targetPath>/<index>.png".
    std::string makeupPath() const;

    engine::armature::Armature* m_pArmature = nullptr;
    // Only the cream logic names its pictures from a folder.
    std::string m_sPictureFolder;
    // Whether touchDown gives the canvas the bean's brush; Logic_10 and Logic_12 keep the canvas's own.
    bool m_bSetsBrush = false;
};

class Logic_12 : public Logic_10 {
    DECLARE_RUNTIME_CLASS(Logic_12)

public:
    void dataRefresh() override;

protected:
    Logic_12() = default;
};
