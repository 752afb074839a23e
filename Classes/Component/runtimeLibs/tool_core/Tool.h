#pragma once
// A tool: the node the player lifts from a shelf and drags over the model. It carries three sprites (on
// the shelf at z 10, selected at z 20, in use at z 30 following the finger), the points on the in-use
// picture that sit under the finger (drag point), where the logic acts (response point) and where its
// particle shows (action point), the indices of its five phase effects and of its logic in ToolManager's
// name tables, the logic itself, its ToolBean, a configuration map from the table's extra columns and a
// 10 x 10 coverage grid that reports the share of a rectangle a stroke has crossed.
//
// ToolManager decides the phases; the tool decides whether a touch hits it and turns touches into the
// positions its logic receives.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine

class OperateLogic;

class Tool : public engine::Node {
public:
    using PrecentDelegate = std::function<void(Tool*, float)>;

    static constexpr int kCoverageCellsPerSide = 10;
    static constexpr int kCoverageCellCount = kCoverageCellsPerSide * kCoverageCellsPerSide;

    // A tool from its three pictures; null (logged "normal image shold not be nullptr!") without a normal
    // picture. An empty select or use picture leaves that sprite without a picture.
    static Tool* create(const std::string& normalImage, const std::string& selectImage, const std::string& useImage);
    bool initTool(const std::string& normalImage, const std::string& selectImage, const std::string& useImage);

    // Coverage accessors.
    virtual bool getPrecentEnable();
    virtual void setPrecentEnable(bool enabled);
    virtual int getPrecentCount();
    virtual void setPrecentCount(int count);
    virtual engine::Size getPerCellSize();
    virtual void setPerCellSize(const engine::Size& size);
    virtual PrecentDelegate getPrecentDelegate();
    virtual void setPrecentDelegate(const PrecentDelegate& delegate);
    // The place the nail table gives the tool after its entry animation.
    virtual engine::Vec2 getPositionAfterAnimation();
    virtual void setPositionAfterAnimation(const engine::Vec2& position);
    // The 1-based shelf page the nail table gives the tool.
    virtual int getToolPageIndex();
    virtual void setToolPageIndex(int page);

    engine::Sprite* getNormalSprite() const { return m_pNormalSprite; }
    engine::Sprite* getSelectSprite() const { return m_pSelectSprite; }
    engine::Sprite* getUseSprite() const { return m_pUseSprite; }

    // The touch driving the tool (retained while it is current), or null.
    engine::Touch* getCurrentTouch() const { return m_pCurrentTouch; }
    void setCurrentTouch(engine::Touch* touch);

    // Set by effects while they animate: a locked tool refuses touches and gets no effects.
    bool isActionLock() const { return m_bActionLock; }
    void setActionLock(bool locked) { m_bActionLock = locked; }

    // The sprites' positions recorded by saveOriginPos().
    const engine::Vec2& getOriginDefault() const { return m_originDefault; }
    const engine::Vec2& getOriginSelect() const { return m_originSelect; }
    const engine::Vec2& getOriginUse() const { return m_originUse; }
    void saveOriginPos();

    // Indices into ToolManager's five effect tables and its logic table (0: the first name of each).
    void setDefaultState(int index) { m_iDefaultState = index; }
    void setBeforeState(int index) { m_iBeforeState = index; }
    void setUsingState(int index) { m_iUsingState = index; }
    void setAfterState(int index) { m_iAfterState = index; }
    void setClickState(int index) { m_iClickState = index; }
    int getDefaultState() const { return m_iDefaultState; }
    int getBeforeState() const { return m_iBeforeState; }
    int getUsingState() const { return m_iUsingState; }
    int getAfterState() const { return m_iAfterState; }
    int getClickState() const { return m_iClickState; }
    void setLogicCode(int code) { m_iLogicCode = code; }
    int getLogicCode() const { return m_iLogicCode; }

    OperateLogic* getLogic() const { return m_pLogic; }
    ToolBean* getToolBean() { return &m_toolBean; }

    // The tool's name in its table; empty text stores "tag".
    const std::string& getToolTag() const { return m_sToolTag; }
    void setToolTag(const std::string& tag);
    const std::string& getToolIconFile() const { return m_sToolIconFile; }
    void setToolIconFile(const std::string& file) { m_sToolIconFile = file; }

    // Points as fractions of the use sprite ((0, 0) bottom-left, (1, 1) top-right). The drag point is the
    // use sprite's anchor.
    void setDragPoint(const engine::Vec2& point);
    void setResponsePoint(const engine::Vec2& point) { m_responsePoint = point; }
    void setActionPoint(const engine::Vec2& point) { m_actionPoint = point; }
    const engine::Vec2& getDragPoint() const { return m_dragPoint; }
    const engine::Vec2& getResponsePoint() const { return m_responsePoint; }
    const engine::Vec2& getActionPoint() const { return m_actionPoint; }
    // (point - use sprite anchor) x the use sprite's size: the offset in points of a fraction point.
    engine::Vec2 getUseOffset(const engine::Vec2& point) const;
    // The response and action points on the use sprite, in world coordinates.
    engine::Vec2 getReponsePos() const;
    engine::Vec2 getActionPos() const;

    // Stops the actions of the tool and of its three sprites.
    void stopToolAction();
    void updateUseImg(const std::string& path);
    // The use sprite to the current touch (in 0.3 s when animated); nothing without a current touch.
    void moveUseToTouchPos(bool animated);
    // Adds a child at its own z; with hitTest it also takes part in the hit test (once).
    void addSlefChild(engine::Node* node, bool hitTest);
    // Normal sprite hidden, select and use shown; and the reverse.
    void onPressStateChangedToPressed();
    void onPressStateChangedToNormal();

    // Extra columns of the tool table.
    void insertConfigData(const std::string& key, const std::string& value);
    // The value, or empty text for an absent key.
    std::string getConfigData(const std::string& key) const;
    bool isContainConfigData(const std::string& key) const;
    const std::map<std::string, std::string>& getConfigMap() const { return m_mConfig; }

    // Copies the bean into the tool, then hands the tool's own bean to its logic (setData).
    void setLogicData(const ToolBean& bean);
    // A new logic from ToolManager's table; when there is none the old logic stays.
    void refreshLogic(int code);
    // The logic's touchDown / touchMove / touchEnd / touchClick at the response position, with the
    // coverage steps (also without a logic).
    void executeLogicDown();
    void executeLogicMove(engine::Touch* touch);
    void executeLogicUp();
    void executeLogicClick();

    // Touch handling for ToolManager. Begin answers whether the touch hits the tool (an action-locked
    // tool, or one under a hidden ancestor, is never hit); on a miss the current touch is cleared.
    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    // The touch becomes current and the use sprite goes to it.
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    // The banded hit test: self children by z bands between the sprites; the use sprite not while the tool
    // is parked.
    bool isTouchTool(engine::Touch* touch);
    // The first visible self child with lowZ < z < highZ whose rectangle holds the world point, or null.
    engine::Node* isTouchSelfChildren(const engine::Vec2& point, int lowZ, int highZ);
    // The node's unscaled content rectangle from its world origin holds the point (edges included).
    static bool isInNode(engine::Node* node, const engine::Vec2& point);

    // Coverage: the rectangle (world) is split into 10 x 10 cells, all cleared; the count stays.
    void setPrecentRect(const engine::Rect& rect);
    const engine::Rect& getPrecentRect() const { return m_precentRect; }
    void precentDown();
    // Marks the cell under the response position and reports count / 100 when it is new.
    void precentMove();
    // Count 0 and every cell cleared: the share reported is per stroke.
    void precentEnd();

    // Also ends the timers the tool's logic scheduled on itself: they must not outlive the tool's studio.
    void cleanup() override;

protected:
    Tool();
    ~Tool() override;

    // The use sprite to a touch location (world) converted into the tool's space.
    void moveUseTo(const engine::Vec2& worldPoint);
    // A fraction point on the use sprite in world coordinates.
    engine::Vec2 usePointToWorld(const engine::Vec2& fraction) const;

    engine::Sprite* m_pNormalSprite = nullptr;
    engine::Sprite* m_pSelectSprite = nullptr;
    engine::Sprite* m_pUseSprite = nullptr;
    engine::Vec2 m_originDefault;
    engine::Vec2 m_originSelect;
    engine::Vec2 m_originUse;
    engine::Vector<engine::Node*> m_vSelfChildren;
    engine::Touch* m_pCurrentTouch = nullptr;
    bool m_bActionLock = false;
    engine::Vec2 m_dragPoint;
    engine::Vec2 m_responsePoint{0.5f, 0.5f};
    engine::Vec2 m_actionPoint;
    std::string m_sToolTag;
    std::string m_sToolIconFile;
    int m_iDefaultState = 0;
    int m_iBeforeState = 0;
    int m_iUsingState = 0;
    int m_iAfterState = 0;
    int m_iClickState = 0;
    int m_iLogicCode = 0;
    OperateLogic* m_pLogic = nullptr;
    ToolBean m_toolBean;
    std::map<std::string, std::string> m_mConfig;
    engine::Rect m_precentRect;
    std::vector<bool> m_vPrecentCells;
    bool m_bPrecentEnable = false;
    int m_iPrecentCount = 0;
    engine::Size m_perCellSize;
    PrecentDelegate m_precentDelegate;
    engine::Vec2 m_positionAfterAnimation;
    int m_iToolPageIndex = 0;
};
