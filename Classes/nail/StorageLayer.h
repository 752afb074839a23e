#pragma once
// The saved-designs popup of the nail salon: a row of slot cards for the whole hand's or one nail's
// designs (the stored ones oldest first, then the free slots, then the locked slot that videos open).
// It stores the nails it was given into a free slot, puts a stored design back on them and deletes one
// after a confirmation; the design store does the work. While on stage it is the advertising bridge's
// only listener.

#include <memory>
#include <string>
#include <vector>

#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/ZBAdsDelegate.h"
#include "nail/StorageItem.h"

namespace engine {
namespace ui {
class ScrollView;
}
} // namespace engine

class NailItem;
class StorageDataItem;

class StorageLayer : public StudioLayer, public ZBAdsDelegate {
public:
    enum ItemType : int {
        kWholeHand = 0,
        kSingleNail = 1,
    };

    static constexpr const char* kLayoutFile = "collect.csb";
    static constexpr int kWholeHandTitleId = 12047;
    static constexpr int kSingleNailTitleId = 12048;
    static constexpr const char* kTitleFont = "assets_ld/SF_Wonder_Comic_Bold.ttf";
    static constexpr const char* kChineseTitleFont = "assets_ld/xiaoxin.ttf";
    // Height of the cards' centres in the scroll view.
    static constexpr float kCardY = 130.0f;
    static constexpr float kFlightTime = 0.5f;
    static constexpr int kBannerAds = 3568;
    static constexpr int kWatchedVideoClick = 3569;

    // The popup for the type and those nails, added to the parent (the running scene when null); null
    // when it cannot be made or there is nowhere to add it.
    static StorageLayer* show(ItemType type, std::vector<NailItem*> nails, engine::Node* parent);
    static StorageLayer* createWithType(ItemType type, std::vector<NailItem*> nails);
    using StudioLayer::init;
    virtual bool init(ItemType type, std::vector<NailItem*> nails);

    void createStorageItems();
    void refresh();
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onEnter() override;
    void onExit() override;
    void dismiss();
    void onStorageItemClickEvent(StorageItem* card, StorageItem::NailEventType event,
                                 StorageItem::NailEventChooseType choice);
    void useStroedNailsAction(std::string id);
    void updateNailWithStoreDataItem(NailItem* nail, StorageDataItem* record);

    void onAdsClicked(int kind) override;
    void onAdsLoaded(int kind) override;
    void onAdsRewarded(int kind, std::string name, int amount, bool skipped) override;
    void showReward();

    ItemType getItemType() const { return m_eType; }
    const std::vector<NailItem*>& getNails() const { return m_vNails; }
    engine::ui::ScrollView* getScrollView() const { return m_pScrollView; }
    // The cards of the row, in order.
    std::vector<StorageItem*> getCards() const;
    StorageItem* getLockedCard() const { return m_pLockedCard; }

protected:
    StorageLayer() = default;

    // Saves the nails into the card's slot and flies the thumbnail there.
    void storeInto(StorageItem* card);

    ItemType m_eType = kWholeHand;
    engine::ui::ScrollView* m_pScrollView = nullptr;
    std::vector<std::vector<StorageDataItem*>> m_vFullDatas;
    std::vector<StorageDataItem*> m_vSingleDatas;
    // Not retained: the salon's hand holds them while the popup is up.
    std::vector<NailItem*> m_vNails;
    StorageItem* m_pSelectedCard = nullptr;
    StorageItem* m_pLockedCard = nullptr;
    std::vector<ZBAdsDelegate*> m_vSavedAdsDelegates;
    // True while on stage; a thumbnail still flying when the popup left only removes itself.
    std::shared_ptr<bool> m_pOnStage = std::make_shared<bool>(false);
};
