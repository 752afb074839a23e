/*
 * Walks a node tree depth first, either to place widgets against their parent's size or to find a
 * node by name or tag. The searches test the root before its children and return the first match,
 * or null when there is none.
 */
#include "engine/ui/Helper.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

void Helper::doLayout(Node* node)
{
    if (!node) return;
    const Size parentSize = node->getContentSize();
    // A copy: laying out may not add or remove children, but a widget's size change reaches callbacks.
    for (Node* child : Vector<Node*>(node->getChildren())) {
        // The child is resized before the descent, so its own children are placed against its new
        // size. Plain nodes are not resized but are still descended into.
        if (auto* widget = dynamic_cast<Widget*>(child)) widget->updateSizeAndPosition(parentSize);
        doLayout(child);
    }
}

// Follows widgets only: a widget below a plain node is not found, whereas seekNodeByName would
// reach it.
Widget* Helper::seekWidgetByName(Widget* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->Node::getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seekWidgetByName(widget, name)) return found;
        }
    }
    return nullptr;
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag)
{
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->Node::getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            if (Widget* found = seekWidgetByTag(widget, tag)) return found;
        }
    }
    return nullptr;
}

Node* Helper::seekNodeByName(Node* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = seekNodeByName(child, name)) return found;
    }
    return nullptr;
}

} // namespace ui
} // namespace engine
