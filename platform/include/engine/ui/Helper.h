#pragma once
// The layout pass and lookups over widget trees.

#include <string>

namespace engine {

class Node;

namespace ui {

class Widget;

class Helper {
public:
    // Lays out every widget below the node for its parent's content size: percent sizes and positions,
    // then pinned edges with margins, top down (a widget resized first lays out its own children).
    // The node itself is not moved; nothing for null.
    static void doLayout(Node* node);
    // The first widget of the name or tag in the tree, depth first, the root itself first; null if none.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
    // The same over any nodes.
    static Node* seekNodeByName(Node* root, const std::string& name);
};

} // namespace ui
} // namespace engine
