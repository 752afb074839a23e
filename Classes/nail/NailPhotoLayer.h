#pragma once
// The photo album of the nail salon: the hand's nails rendered into picture files, then one card per
// photo of the photo table in a looping strip. While on stage it is the only advertising listener and
// counts a rewarded video for the photo that asked for one; leaving, it gives the listeners back and
// removes the picture files it rendered.

#include <string>
#include <vector>

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "nail/NailPhotoItem.h"

class CircleScrollView;
class NailItem;

class NailPhotoLayer : public StudioLayer, public ZBAdsDelegate, public NailPhotoItemDelegate {
public:
    static constexpr const char* kLayoutFile = "nail_photos.csb";
    // Follows the millisecond number of each rendered nail picture.
    static constexpr const char* kNailImageSuffix = "NailImageSufix.png";
    static constexpr int kCaptionId = 12027;
    static constexpr float kStripHeight = 660.0f;
    static constexpr float kStripShownY = 100.0f;
    static constexpr float kStripHiddenY = -660.0f;
    // Seconds the strip takes to come in and to leave.
    static constexpr float kStripDuration = 0.25f;
    static constexpr float kCardSpacing = 420.0f;

    // The album for those nails, added to the parent (the running scene when null); null when it
    // cannot be made or there is nowhere to add it.
    static NailPhotoLayer* show(std::vector<NailItem*> nails, engine::Node* parent);
    static NailPhotoLayer* createWithType(const std::vector<NailItem*>& nails);
    // Removes the rendered nails (and their unfinished temporary files) that albums of an earlier run
    // left when the process was killed while they were open; called at start, before any album opens.
    static int removeRenderedNailsOfEarlierRuns();
    // Renders the nails and makes the cards; false without the layout.
    using StudioLayer::init;
    virtual bool init(const std::vector<NailItem*>& nails);

    void onEnter() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    void onAdsClicked(int type) override;
    void onAdsLoaded(int type) override;
    void onAdsRewarded(int type, std::string name, int amount, bool skipped) override;
    void onItemChoosed() override;
    void onItemClosed() override;

    // A card per usable row of the photo table; a row with a bad number, or whose placement table holds
    // one, is left out (logged).
    void createPhotoItems();
    // The strip leaves, "out" plays, then the album goes.
    void dismiss();
    // Takes every card out of the strip.
    void refresh();
    // One more video for the pending photo; every card looks again.
    void showReward();

    const std::vector<NailItem*>& getNails() const { return m_vNails; }
    CircleScrollView* getStrip() const { return m_pStrip; }
    const std::vector<NailPhotoItem*>& getCards() const { return m_vCards; }
    // File names in the writable folder, in nail order.
    const std::vector<std::string>& getRenderedNailFiles() const { return m_vRenderedFiles; }

protected:
    NailPhotoLayer();
    ~NailPhotoLayer() override;

private:
    void renderNails();
    void removeRenderedNails();

    CircleScrollView* m_pStrip = nullptr;
    // Not retained: the salon's hand holds them while the album is up.
    std::vector<NailItem*> m_vNails;
    // Held by the strip (or a card's dim layer while it is chosen).
    std::vector<NailPhotoItem*> m_vCards;
    std::vector<ZBAdsDelegate*> m_vSavedAdsDelegates;
    std::vector<std::string> m_vRenderedFiles;
};
