#pragma once
// The saved-designs popup of the nail salon: the whole hand's or one nail's stored designs.

#include <vector>

#include "engine/scene/Layer.h"

class NailItem;

class StorageLayer : public engine::Layer {
public:
    enum ItemType : int {
        kWholeHand = 0,
        kSingleNail = 1,
    };

    // The popup for the type and those nails, added to the parent (the running scene when null); null
    // when there is nowhere to add it.
    static StorageLayer* show(ItemType type, std::vector<NailItem*> nails, engine::Node* parent);
    static StorageLayer* create(ItemType type, const std::vector<NailItem*>& nails);
    bool init(ItemType type, const std::vector<NailItem*>& nails);

    ItemType getItemType() const { return m_eType; }
    const std::vector<NailItem*>& getNails() const { return m_vNails; }

protected:
    StorageLayer() = default;

    ItemType m_eType = kWholeHand;
    // Not retained: the salon's hand holds them while the popup is up.
    std::vector<NailItem*> m_vNails;
};
