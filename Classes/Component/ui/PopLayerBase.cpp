/*
 * Counts popups as they enter and leave the stage, hiding the native icon ad on entry and
 * restoring it when the last one leaves, provided GameData says the current scene shows it.
 */
#include "Component/ui/PopLayerBase.h"

#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "rewards/UQCManager.h"

namespace {

// The native icon ad's size when it comes back.
const int kNativeIconSize = 90;

} // namespace

int PopLayerBase::_iPopLayerCount = 0;

PopLayerBase::PopLayerBase() = default;

PopLayerBase::~PopLayerBase() = default;

void PopLayerBase::onEnter()
{
    StudioLayer::onEnter();
    ++_iPopLayerCount;
    if (GameData::getInstance()->getCurSceneShowNativeIcon())
        UQCManager::getInstance()->hideNativeIconAdWithContainer();
}

void PopLayerBase::onExit()
{
    --_iPopLayerCount;
    GameData* data = GameData::getInstance();
    // With two popups open, the first to leave takes the count to 1 and the ad stays hidden. The
    // second takes it to 0 and brings the ad back.
    if (_iPopLayerCount == 0 && data->getCurSceneShowNativeIcon()) {
        engine::Vec2 position = data->getCurSceneShowNativeIconPos();
        engine::Node* parent = data->getShowNativeIconParent();
        // Without a container the ad stays hidden.
        if (parent) {
            UQCManager::getInstance()->showNativeIconAdWithContainer(
                parent, static_cast<int>(position.x), static_cast<int>(position.y), kNativeIconSize, kNativeIconSize);
        }
    }
    StudioLayer::onExit();
}
