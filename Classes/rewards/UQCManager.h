#pragma once
// The item and wallet manager: the diamond wallet in the settings store, the remote switches the Java
// side answers by name, the rating-entrance switch, and the placement of the native icon ad for more
// games. The Java side draws the icon; the manager puts a caption under it in a container node and
// records the placement for the popups, which hide the icon while they are open and show it again.

#include "engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

class UQCManager : public engine::Ref {
public:
    // The process-wide instance.
    static UQCManager* getInstance();

    // Adds a signed amount to the wallet ("data_key_vgc") and flushes; the total may go below 0.
    void addVGC(int amount);
    // The wallet, 0 on a fresh install.
    int getTotalVGC();
    // Sets the wallet and flushes.
    void setTotalVGC(int value);

    // The Java side's answer for the named remote switch; false before it registered.
    bool getSwitchState(const char* name);
    // Whether the rate-us prompt may open; false before the Java side registered.
    bool showRatingntrance();

    // Records the container (also when no icon ad is loaded); when the Java side has the native ad
    // "icon", shows it at (x, y) with the size and adds its caption to the container.
    void showNativeIconAdWithContainer(engine::Node* container, int x, int y, int width, int height);
    // Hides the icon ad and removes one caption from the recorded container.
    void hideNativeIconAdWithContainer();

    ~UQCManager() override;

private:
    UQCManager();
    UQCManager(const UQCManager&) = delete;
    UQCManager& operator=(const UQCManager&) = delete;

    // The caption made by the last show; null after a hide removed one. Owned by the container.
    engine::Sprite* m_pIconCaption = nullptr;
    // The container given to the last show, held until a hide leaves no caption in it: a hide after
    // its screen went away finds a valid node or none.
    engine::Node* m_pIconContainer = nullptr;
};
