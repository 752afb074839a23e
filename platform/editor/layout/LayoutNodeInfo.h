#pragma once
// What a layout file says about a node that the node itself does not keep: its action tag, the number
// timeline tracks may address it by. Attached as a component only to nodes whose file gives one.

#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Node;

namespace editor {

class LayoutNodeInfo : public Component {
public:
    // The component's name on its node.
    static const char* const kComponentName;
    // The action tag of a node without one.
    static constexpr int kNoActionTag = -1;

    static LayoutNodeInfo* create(int actionTag);
    bool initWithActionTag(int actionTag);

    int getActionTag() const { return _actionTag; }
    void setActionTag(int actionTag) { _actionTag = actionTag; }

    // The node's action tag, or kNoActionTag.
    static int getActionTag(const Node* node);
    // Gives the node an action tag (adds the component when it has none).
    static void setActionTag(Node* node, int actionTag);

protected:
    LayoutNodeInfo() = default;

private:
    int _actionTag = kNoActionTag;
};

} // namespace editor
} // namespace engine
