#pragma once
// The phone's alert dialog as the Java side's stand-in draws it: in the game's own window, over the
// running scene, with the game's fonts. While it shows it takes every touch and the back key (the game
// hears none of them) but the frames go on. A button's tap, or the back key (the phone's cancel),
// closes it and reports which to the one who asked: the Java side, which decides what follows.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class EventListener;
} // namespace engine

namespace android {

class AlertDialog : public engine::LayerColor {
public:
    // The index of the button tapped, or kCancelled for the back key.
    static constexpr int kCancelled = -1;
    using Answer = std::function<void(int button)>;

    // Shows the dialog over the running scene (GL thread); null, and no answer, without one.
    static AlertDialog* show(const std::string& message, const std::vector<std::string>& buttons, Answer answer);
    // The dialog on screen, or null.
    static AlertDialog* getShown();
    // The fonts of the texts: the first for plain ASCII, the second for every other text (Chinese).
    static void setFonts(const std::string& latinFont, const std::string& otherFont);

    const std::string& getMessage() const { return _message; }
    const std::vector<std::string>& getButtonTexts() const { return _buttonTexts; }
    // A button's box in world points (empty for another index).
    engine::Rect getButtonBox(int index) const;

    void onExit() override;

private:
    AlertDialog() = default;
    bool initWith(const std::string& message, const std::vector<std::string>& buttons, Answer answer);
    void close(int button);

    std::string _message;
    std::vector<std::string> _buttonTexts;
    std::vector<engine::LayerColor*> _buttons;
    Answer _answer;
    engine::EventListener* _touches = nullptr;
    engine::EventListener* _keys = nullptr;
};

} // namespace android
