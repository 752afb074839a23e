#pragma once
// The popups that can be opened by their class name ("GiftCenterLayer"...), each registering its own
// opener from a static initialiser; the desktop program's tour opens them over the current scene.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class PopupRegistry {
public:
    // Opens the popup in parent (null: the running scene); false when it could not be made.
    using Opener = std::function<bool(engine::Node* parent)>;

    // Registers (or replaces) the opener of the class; returns true, for static initialisers.
    static bool add(const std::string& className, Opener opener);
    // Opens the popup of the class over the running scene; false, logged, for an unknown name.
    static bool open(const std::string& className, engine::Node* parent = nullptr);
    // The registered class names, sorted.
    static std::vector<std::string> getClassNames();
    // Whether a popup of the class is registered.
    static bool has(const std::string& className);
};
