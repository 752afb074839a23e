#pragma once
// The paged tool shelf: a strip as wide as the visible area, divided into pages of tools that the player
// swipes through, with a row of page dots. A touch that lands on a shelf tool either swipes the pages or
// pulls the tool out into use (ToolShelfGesture); ToolManager drives the tool itself. Released past a
// tenth of the width the pages turn to the neighbour page, in 0.2 s.
//
//     ToolPageControl* shelf = ToolPageControl::create(250);
//     shelf->setMarginBottom(10);
//     shelf->addTool(tool, page - 1);          // a page past the last opens one new page
//     shelf->setIndicate("ui/dot.png", "ui/dot_on.png");
//
// Pages, dots and the touch area are in the shelf's node space (origin at its bottom-left corner).

#include <functional>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/ToolShelfGesture.h"
#include "engine/base/Vector.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Event;
class Layer;
class Sprite;
class Touch;
} // namespace engine

class Tool;

class ToolPageControl : public engine::LayerColor {
public:
    using PageChangeCallback = std::function<void(int)>;

    static constexpr int kDotTag = 1000;
    static constexpr int kSelectedDotTag = 1001;
    static constexpr int kDotZ = 100;
    static constexpr float kDotSpacing = 20.0f;
    static constexpr float kAutoScrollTime = 0.2f;

    // A shelf of the visible width and the height.
    static ToolPageControl* create(float height);
    bool initWithHeight(float height);

    // Moves every page by dx unless that pulls the boundary page past the limit (then only up to it);
    // false when clamped or without pages.
    virtual bool scrollPages(float dx);
    virtual void handleMoveLogic(engine::Touch* touch);
    // Settles the pages after a touch: with release, past a tenth of the width to the neighbour page.
    virtual bool handleReleaseLogic(engine::Touch* touch, bool release);
    // Places the pages around the current one and lays out the dots.
    virtual void doLayout();

    void onEnter() override;
    // The auto-scroll.
    void update(float dt) override;
    // Lays out first when something changed.
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    // index is 0-based: past the last page (or without pages) the tool opens a new page; below 0 the
    // first page.
    void addTool(Tool* tool, int index);
    // The tool on a page of its own.
    void addTool(Tool* tool);
    // The tool joins the page, whose tools are spread evenly along the width.
    void addToolToPage(Tool* tool, engine::Layer* page);
    engine::Layer* createPage();

    // page and slot 1-based; null out of range.
    Tool* getTool(int page, int slot) const;
    Tool* getTool(int page, const std::string& tag) const;
    Tool* getTool(const std::string& tag) const;
    // (page, slot), 1-based, of the first place holding the tool; (0, 0) when on no page.
    engine::Vec2 getPageIndexByTool(Tool* tool) const;
    const std::vector<Tool*>& getTools() const { return m_vTools; }

    int getCurPageIndex() const { return m_iCurrentPage + 1; }
    const engine::Vector<engine::Layer*>& getPages() const { return m_vPages; }
    int getPageCount() const { return static_cast<int>(m_vPages.size()); }
    float getPositionXByIndex(int index) const;
    // 1-based: at once, without notice.
    void setPage(int page);
    // 1-based, animated; with notify the page-change callback hears the page at once.
    void scrollToPage(int page, bool notify);
    // Animated over duration seconds (0: at once), then callback(page).
    void scrollToPage(int page, float duration, const PageChangeCallback& callback);
    bool isAutoScrolling() const { return m_bAutoScrolling; }

    void setMarginBottom(float y) { m_fMarginBottom = y; }
    void setPageChaneCallback(const PageChangeCallback& callback) { m_pageChangeCallback = callback; }
    void setIndicateOffsetY(float y) { m_fDotOffsetY = y; }

    // Page dots: a sprite of the normal picture per page with the selected picture inside it (tag 1001),
    // shown on the current page's dot. Logs "not found img:%s" for a picture that cannot be made.
    void setIndicate(const std::string& normalImage, const std::string& selectedImage);
    void addDot();
    void updateIndicate();
    void setSelected(int index);
    const std::vector<engine::Sprite*>& getDots() const { return m_vDots; }

    // Several pages: only a move steeper than 45 degrees pulls a tool out; one page: any move.
    bool canDragTool(const engine::Vec2& delta) const;
    float getLeftBoundary(engine::Layer* page) const;
    float getRightBoundary(engine::Layer* page) const;

    // The touch handlers of the shelf's listener (a cancel ends like an end).
    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);

protected:
    ToolPageControl() = default;
    ~ToolPageControl() override = default;

    void movePages(float dx);
    float width() const { return getContentSize().width; }

    // Sprites held by the shelf's children.
    std::vector<engine::Sprite*> m_vDots;
    std::string m_sNormalDot;
    std::string m_sSelectedDot;
    engine::Size m_dotSize;
    bool m_bDotsOn = false;
    bool m_bMultiplePages = false;
    float m_fMarginBottom = 0.0f;
    ToolShelfGesture m_gesture;
    engine::Vector<engine::Layer*> m_vPages;
    // Tools held by their pages.
    std::vector<Tool*> m_vTools;
    std::vector<std::vector<Tool*>> m_vPageTools;
    PageChangeCallback m_pageChangeCallback;
    bool m_bAutoScrolling = false;
    float m_fRemaining = 0.0f;
    float m_fSpeed = 0.0f;
    int m_iAutoScrollDirection = 0;
    int m_iCurrentPage = 0;
    // 0 left, 1 right: the sign of the last horizontal move.
    int m_iDragDirection = 0;
    engine::Layer* m_pFirstPage = nullptr;
    engine::Layer* m_pLastPage = nullptr;
    float m_fLeftLimit = 0.0f;
    float m_fRightLimit = 0.0f;
    bool m_bLayoutDirty = false;
    float m_fDotOffsetY = 0.0f;
};
