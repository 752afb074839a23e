#pragma once
// The nail salon's painting logics, on canvases the salon hands them (no bones are looked up).
//
//   NailLogic_1          colours one nail: glitter powder when enabled, else the pattern picture when one
//                        is set, else the pure colour; chosen at every touch down. The brush is rendered
//                        again at the tool manager's brush scale at every touch down.
//   NailRemoverLogic_1   erases one nail's canvas.
//   NailsRemoverLogic    erases every nail's canvas at once, in list order.

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "engine/base/Color.h"

class SmearNode;

namespace engine {
class Sprite;
}

class NailLogic_1 : public Logic_MakeUp {
    DECLARE_RUNTIME_CLASS(NailLogic_1)

public:
    ~NailLogic_1() override;

    virtual SmearNode* getSmearNode();
    virtual void setSmearNode(SmearNode* canvas);
    virtual engine::Sprite* getPowder();
    // Retained; the previous one released.
    virtual void setPowder(engine::Sprite* powder);
    virtual std::string getPatternTarget();
    virtual void setPatternTarget(const std::string& path);
    virtual bool getPowderEnable();
    virtual void setPowderEnable(bool enabled);
    virtual engine::Color4B getPureColor();
    virtual void setPureColor(const engine::Color4B& color);

    void dataRefresh() override;
    // The mode's target, the bean's brush every 5 points, rendered at the brush scale.
    void touchDown(const engine::Vec2& position) override;
    // A stroke of the brush, or of powder stamps.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    // The canvas's brush drawn at the brush scale into a new picture that becomes the brush; a size below
    // one pixel keeps the brush as it is.
    void updateBrushTexture();
    // Powder stamps of random turn every half scaled powder width along the stroke, inside the canvas only.
    void powderDraw(const engine::Vec2& from, const engine::Vec2& to);

    static constexpr int kStrokeSpacing = 5;

protected:
    NailLogic_1() = default;

    SmearNode* m_pSmearNode = nullptr;
    engine::Sprite* m_pPowder = nullptr;
    std::string m_sPatternTarget;
    bool m_bPowderEnable = false;
    engine::Color4B m_pureColor{0, 0, 0, 0};
};

class NailRemoverLogic_1 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(NailRemoverLogic_1)

public:
    virtual SmearNode* getSmearNode();
    virtual void setSmearNode(SmearNode* canvas);

    void dataRefresh() override;
    // The bean's brush erasing; the canvas keeps its spacing.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

protected:
    NailRemoverLogic_1() = default;

    SmearNode* m_pSmearNode = nullptr;
};

class NailsRemoverLogic : public OperateLogic {
    DECLARE_RUNTIME_CLASS(NailsRemoverLogic)

public:
    virtual std::vector<SmearNode*> getSmearNodes();
    virtual void setSmearNodes(const std::vector<SmearNode*>& canvases);
    // Appends the canvas once.
    void addSmearNode(SmearNode* canvas);

    void dataRefresh() override;
    // Every canvas: the bean's brush erasing, every 5 points.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

protected:
    NailsRemoverLogic() = default;

    std::vector<SmearNode*> m_vSmearNodes;
};
