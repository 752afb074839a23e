#pragma once
// The studios' item list: one column of icons, 10 points apart, on a table of the studio, with an
// adapter that marks the chosen item behind its icon.

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

class GridView;
class IAPAdapter;

// The picture of the chosen item's mark.
constexpr const char* kItemChooseMark = "res-normal/assets_ld/public/icon_select.png";

// Makes what is missing: the grid of the size, anchored at the place in the parent at z, taps going to
// onPick; then its adapter, retained for the caller (who releases it). Nothing without a parent.
void buildItemGrid(GridView*& grid, IAPAdapter*& adapter, engine::Node* parent, const engine::Size& size,
                   const engine::Vec2& anchor, const engine::Vec2& position, int z,
                   const std::function<void(GridView*, long)>& onPick);
