#pragma once
// The photo album of the nail salon: the finished nails on photos of hands.

#include <vector>

#include "engine/scene/Layer.h"

class NailItem;

class NailPhotoLayer : public engine::Layer {
public:
    // The album for those nails, added to the parent (the running scene when null); null
    // when there is nowhere to add it.
    static NailPhotoLayer* show(std::vector<NailItem*> nails, engine::Node* parent);
    static NailPhotoLayer* create(const std::vector<NailItem*>& nails);
    bool init(const std::vector<NailItem*>& nails);

    const std::vector<NailItem*>& getNails() const { return m_vNails; }

protected:
    NailPhotoLayer() = default;

    // Not retained: the salon's hand holds them while the popup is up.
    std::vector<NailItem*> m_vNails;
};
