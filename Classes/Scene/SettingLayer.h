#pragma once
// The settings popup: music, sound effects, volume and language.

#include <functional>
#include <string>

#include "Component/ui/PopLayerBase.h"

namespace engine {
class Node;
}

class SettingLayer : public PopLayerBase {
public:
    // Opens the popup in parent; null while it cannot be shown.
    static SettingLayer* showInNode(engine::Node* parent, std::function<void(std::string&)> dismissCallback);
};
