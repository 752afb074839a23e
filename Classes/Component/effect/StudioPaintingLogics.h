#pragma once
// The studios' painting logics.
//
//   MyLogic_e1          Logic_1 whose stroke fades away when the finger is lifted.
//   Logic_10_Type       "makeup/<targetPath>/<type>/<index>.png", retargeted at each pick.
//   MyLogic_4           Logic_10 retargeted at each pick (the cake's jam and cream).
//   MyLogic_4_s         Logic_10 whose int pick retargets at once (the long one waits for the touch).
//   MyLogic_4_s_alpha   the same.
//   MyLogic_6           "content/cake/cream/<index>.png", retargeted at each pick.
//   Logic_11_Remover    the makeup remover: its bones and paint type set page by page by the studio;
//                       group entries stay and are read again at every touch.
//   MyLogic_11          Logic_11 that gives every canvas its erasing brush back when the finger is lifted.
//   Logic_Blink_Eye     two bones, each revealing the picture of the index from its own folder.

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/runtimeLibs/tool_effect/ScribbleLogics.h"
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"
#include "Component/smearnode/SmearNode.h"

class MyLogic_e1 : public Logic_1 {
    DECLARE_RUNTIME_CLASS(MyLogic_e1)

public:
    // Base end, then the fade-out clear of the stroke.
    void touchEnd(const engine::Vec2& position) override;

protected:
    MyLogic_e1() = default;
};

class Logic_10_Type : public Logic_10 {
    DECLARE_RUNTIME_CLASS(Logic_10_Type)

public:
    void dataRefresh() override;
    // The index, the path rebuilt and the canvas retargeted at once.
    void updateIndex(long index) override;

    virtual int getType();
    virtual void setType(int type);

protected:
    Logic_10_Type() { m_bSetsBrush = true; }

    std::string typedPath() const;

    int m_iType = 1;
};

class MyLogic_4 : public Logic_10 {
    DECLARE_RUNTIME_CLASS(MyLogic_4)

public:
    // Logic_10's, then retargets at once.
    void updateIndex(long index) override;

protected:
    MyLogic_4() { m_bSetsBrush = true; }
};

class MyLogic_4_s : public Logic_10 {
    DECLARE_RUNTIME_CLASS(MyLogic_4_s)

public:
    using Logic_10::updateIndex;
    // Logic_10's updateIndex, then retargets at once.
    virtual void updateIndex(int index);

protected:
    MyLogic_4_s() { m_bSetsBrush = true; }
};

class MyLogic_4_s_alpha : public Logic_10 {
    DECLARE_RUNTIME_CLASS(MyLogic_4_s_alpha)

public:
    using Logic_10::updateIndex;
    // Logic_10's updateIndex, then retargets at once.
    virtual void updateIndex(int index);

protected:
    MyLogic_4_s_alpha() { m_bSetsBrush = true; }
};

class MyLogic_6 : public Logic_10 {
    DECLARE_RUNTIME_CLASS(MyLogic_6)

public:
    void dataRefresh() override;
    // The index, "content/cake/cream/<index>.png" and the canvas retargeted at once.
    void updateIndex(long index) override;

    static constexpr const char* kCreamFolder = "content/cake/cream";

protected:
    MyLogic_6() { m_bSetsBrush = true; }

    std::string creamPath() const;
};

class Logic_11_Remover : public Logic_11 {
    DECLARE_RUNTIME_CLASS(Logic_11_Remover)

public:
    // Collects with its own rule, gives every canvas the brush with its paint type; "logic_begin".
    void touchDown(const engine::Vec2& position) override;

    virtual SmearNode::PaintType getPaintType();
    virtual void setPaintType(SmearNode::PaintType type);

    // From the last entry: a group "{...}" adds the canvases its bones show and stays; a plain name gives
    // its canvas and leaves the list.
    void addScibbleNodeByName();

protected:
    Logic_11_Remover() = default;

    std::vector<std::string> m_vGroupNames;
    SmearNode::PaintType m_ePaintType = SmearNode::ERASE;
};

class MyLogic_11 : public Logic_11 {
    DECLARE_RUNTIME_CLASS(MyLogic_11)

public:
    // Base end, the erasing brush on every canvas again, "logic_done".
    void touchEnd(const engine::Vec2& position) override;

protected:
    MyLogic_11() = default;
};

class Logic_Blink_Eye : public Logic_MakeUp {
    DECLARE_RUNTIME_CLASS(Logic_Blink_Eye)

public:
    // The two bones and folders, their paths and canvases (found or made).
    void dataRefresh() override;
    // Each canvas to its picture, the bean's brush painting, into the results.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // The index and both paths; the canvases follow at the next touch.
    void updateIndex(long index) override;

    SmearBone* getFirstCanvas() const { return m_pFirstCanvas; }
    SmearBone* getSecondCanvas() const { return m_pSecondCanvas; }
    const std::string& getFirstPath() const { return m_sFirstPath; }
    const std::string& getSecondPath() const { return m_sSecondPath; }

protected:
    Logic_Blink_Eye() = default;

    // "makeup/<folder i>/<index>.png", or empty when there is no folder i (that bone stays unpainted).
    std::string pathFor(size_t i) const;

    std::vector<std::string> m_vBoneNames;
    std::vector<std::string> m_vTargetFolders;
    engine::armature::Armature* m_pArmature = nullptr;
    SmearBone* m_pFirstCanvas = nullptr;
    SmearBone* m_pSecondCanvas = nullptr;
    std::string m_sFirstPath;
    std::string m_sSecondPath;
};
