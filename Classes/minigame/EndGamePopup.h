#pragma once
// The end of a candy level: a success or failure banner, then the score card with one to three stars,
// the challenge picture and the ways on (next level, replay, back to the hub, end of a challenge). It
// acts through the director and the level manager, never through the board itself.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
namespace editor {
class Timeline;
}
} // namespace engine

// The banners played before the card.
extern const char* const CSB_FILE_ANI_SUCESSS;
extern const char* const CSB_FILE_ANI_FAILED;
// The cards of a challenge; the card actually shown comes from MissionCfgManager.
extern const char* const CSB_FILE_SUCESSS;
extern const char* const CSB_FILE_FAILED;

class EndGamePopup : public engine::Layer {
public:
    // Above the board and the combo praise, below the pause popup and the guide.
    static constexpr int kZOrder = 1000;
    // The last level; the next after it is level 1.
    static constexpr int kLevelCount = 20;

    // The popup over the running scene; null (nothing added) when it cannot be made.
    static EndGamePopup* show(bool success, int score);

    // The opening sounds and the banner; the card follows when the banner's "in" ends.
    using engine::Layer::init;
    bool init(bool success, int score);
    // The score card: score, stars, challenge picture and buttons.
    void showRootNode(bool success, int score);
    // Plays the card's "out", then replaces the scene with a new board.
    void dismiss();

    // "star1_", "star2_" or "star3_" for the score against the level's three-star score.
    static std::string starPrefixFor(int score, int threeStarsScore);

    engine::Node* getRootNode() const { return m_pRootNode; }
    engine::editor::Timeline* getTimeline() const { return m_pTimeline; }
    const std::string& getStarPrefix() const { return m_sStarPrefix; }

protected:
    EndGamePopup();
    ~EndGamePopup() override;

private:
    void wireButtons();
    // Back to the hub; a running challenge hears the result.
    void leaveToMap(bool challengeWon);

    engine::Node* m_pRootNode = nullptr;
    engine::editor::Timeline* m_pTimeline = nullptr;
    std::string m_sStarPrefix;
    // A button started the way out; later presses do nothing.
    bool m_bLeaving = false;
};
