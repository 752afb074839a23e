#pragma once
// Finding nodes of a loaded layout: depth first, the root itself first, then each child in child order
// with its whole subtree before the next child.

#include <string>

namespace engine {

class Node;

namespace editor {

// The first node of the name, or null.
Node* findNodeByName(Node* root, const std::string& name);
// The first node with the action tag (see LayoutNodeInfo), or null.
Node* findNodeByActionTag(Node* root, int actionTag);

} // namespace editor
} // namespace engine
