/*
 * Fills whichever of the caller's two pointers is still null, the grid first because the adapter
 * is made on it, so a repeated call changes nothing once both exist.
 */
#include "depends/module/makeup/ItemGrid.h"

#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"

void buildItemGrid(GridView*& grid, IAPAdapter*& adapter, engine::Node* parent, const engine::Size& size,
                   const engine::Vec2& anchor, const engine::Vec2& position, int z,
                   const std::function<void(GridView*, long)>& onPick)
{
    if (!grid && parent) {
        grid = GridView::create(size);
        if (grid) {
            grid->setIgnoreAnchorPointForPosition(false);
            grid->setAnchorPoint(anchor);
            grid->setPosition(position);
            parent->addChild(grid, z);
            grid->setDirection(GridView::VERTICAL, 1);
            grid->setVSpace(10);
            grid->setOnItemClick(onPick);
        }
    }
    if (!adapter && grid) {
        UQCAdapter* made = UQCAdapter::createWithFiles(grid, kItemChooseMark);
        made->setSelectedZorder(-1);
        // The caller's plain pointer holds no reference; this retain keeps the adapter alive when
        // the autorelease pool drains.
        made->retain();
        adapter = made;
    }
}
