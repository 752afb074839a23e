#pragma once
// One card of the saved-designs popup: the locked card (the next slot, opened by watching videos), a
// free slot, or a stored design shown by its thumbnail with use and delete. The card only plays its
// layout's animations and reports each finished action to its owner; the owner does the work, and may
// destroy the card from inside the report.
//
//     StorageItem* card = StorageItem::create(false, "1700000000000_thumbnail.png", "1700000000000");
//     card->setEventCallback([](StorageItem* c, StorageItem::NailEventType e, StorageItem::NailEventChooseType k) {});

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
namespace editor {
class Timeline;
}
namespace ui {
class Layout;
}
} // namespace engine

class StorageItem : public engine::ui::Widget {
public:
    enum NailEventType : int {
        NONE = 0,
        VIDEO = 1,
        STORE = 2,
        USE = 3,
        DELETE = 4,
    };
    enum NailEventChooseType : int {
        CHOOSE_NONE = 0,
        AFFIRM = 1,
        CANCEL = 2,
    };
    using EventCallback = std::function<void(StorageItem*, NailEventType, NailEventChooseType)>;

    static constexpr const char* kLockedLayout = "collect_lock.csb";
    static constexpr const char* kFreeLayout = "collect_free.csb";
    static constexpr const char* kStoredLayout = "collect_stored.csb";
    static constexpr int kUnlockTextId = 12031;
    static constexpr int kDeleteTextId = 12032;
    static constexpr float kChineseTextSize = 23.0f;
    // A button takes touches only above this opacity, so one an animation faded out stays dead.
    static constexpr int kTouchableOpacity = 10;

    static StorageItem* create(bool locked, const std::string& thumbnailName, std::string itemID);
    using engine::ui::Widget::init;
    virtual bool init(bool locked, const std::string& thumbnailName, std::string itemID);

    void createBaseNode();
    void createNails();
    // Where the thumbnail sits in its parent.
    engine::Vec2 getNailThumbnailPosition();

    void setEventCallback(const EventCallback& callback) { m_eventCallback = callback; }
    std::string getItemID() const { return m_sItemID; }
    engine::ui::Layout* getRootNode() const { return m_pRoot; }
    engine::editor::Timeline* getAction() const { return m_pTimeline; }
    virtual bool getEventEnable() const { return m_bEventEnable; }
    virtual void setEventEnable(bool enable) { m_bEventEnable = enable; }
    NailEventType getPendingEventType() const { return m_ePendingEvent; }
    const std::string& getLayoutFile() const { return m_sLayoutFile; }

    void setBtnsEnable(engine::Node* node);
    void setClickForBtns(engine::Node* node, const engine::ui::Widget::TouchCallback& callback);
    virtual void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void doCallbackAction(NailEventChooseType choice);
    void resetItemStatus();
    void updateVideoCount(int watched, int target);

protected:
    StorageItem() = default;
    ~StorageItem() override;

    // The confirmation text of the id on "Panel_2", in the language's font.
    void showConfirmation(int textId);
    void playOnce(const std::string& animation);

    std::string m_sThumbnailName;
    std::string m_sItemID;
    bool m_bLocked = false;
    engine::ui::Layout* m_pRoot = nullptr;
    engine::editor::Timeline* m_pTimeline = nullptr;
    EventCallback m_eventCallback;
    std::string m_sLayoutFile;
    NailEventType m_ePendingEvent = NONE;
    bool m_bEventEnable = true;
};
