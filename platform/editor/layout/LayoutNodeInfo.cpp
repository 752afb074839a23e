/*
 * Keeps an action tag on a node as a component found by a fixed name. The static setter changes
 * the component already there or attaches a new one, so repeated calls leave one tag, the last.
 * The static getter gives kNoActionTag for a null node or one without the component.
 */
#include "editor/layout/LayoutNodeInfo.h"

#include "engine/scene/Node.h"

namespace engine {
namespace editor {

const char* const LayoutNodeInfo::kComponentName = "LayoutNodeInfo";

LayoutNodeInfo* LayoutNodeInfo::create(int actionTag)
{
    return engine::createWith(new LayoutNodeInfo(), &LayoutNodeInfo::initWithActionTag, actionTag);
}

bool LayoutNodeInfo::initWithActionTag(int actionTag)
{
    if (!Component::init()) return false;
    setName(kComponentName);
    // It only carries data: nothing to do every frame.
    setEnabled(false);
    _actionTag = actionTag;
    return true;
}

int LayoutNodeInfo::getActionTag(const Node* node)
{
    if (!node) return kNoActionTag;
    auto* info = dynamic_cast<LayoutNodeInfo*>(node->getComponent(kComponentName));
    return info ? info->getActionTag() : kNoActionTag;
}

void LayoutNodeInfo::setActionTag(Node* node, int actionTag)
{
    if (!node) return;
    // The cast also gives null when another type of component uses this name.
    if (auto* info = dynamic_cast<LayoutNodeInfo*>(node->getComponent(kComponentName))) {
        info->setActionTag(actionTag);
        return;
    }
    node->addComponent(create(actionTag));
}

} // namespace editor
} // namespace engine
