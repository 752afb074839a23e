/*
 * Finds a node in a scene tree by name or by action tag. Both searches share one depth-first walk
 * that tests a node before its children, so the root itself can match and the first of several
 * duplicates wins.
 */
#include "editor/layout/NodeSearch.h"

#include "editor/layout/LayoutNodeInfo.h"
#include "engine/scene/Node.h"

namespace engine {
namespace editor {

namespace {

template <class Match>
Node* findFirst(Node* node, const Match& match)
{
    if (!node) return nullptr;
    if (match(node)) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = findFirst(child, match)) return found;
    }
    return nullptr;
}

} // namespace

Node* findNodeByName(Node* root, const std::string& name)
{
    return findFirst(root, [&name](Node* node) { return node->getName() == name; });
}

Node* findNodeByActionTag(Node* root, int actionTag)
{
    return findFirst(root, [actionTag](Node* node) { return LayoutNodeInfo::getActionTag(node) == actionTag; });
}

} // namespace editor
} // namespace engine
