#pragma once
// The text an editor layout attaches to a node for the game's own use: a component named
// "ComExtensionData" holding one custom property (see FORMAT.md).

#include <string>

#include "engine/scene/Component.h"

namespace engine {
namespace editor {

class ExtensionData : public Component {
public:
    // The component's name on its node.
    static const char* const kName;

    static ExtensionData* create();
    bool init() override;

    const std::string& getCustomProperty() const { return _customProperty; }
    void setCustomProperty(const std::string& text) { _customProperty = text; }

private:
    std::string _customProperty;
};

} // namespace editor
} // namespace engine
