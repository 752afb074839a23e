#pragma once
// A small layer with one animated button that opens the free store, with the guidance hand on it
// whenever the video budget lets a video start (decided each time it comes on stage).

#include "Component/ui/StudioLayer.h"

class AdsRewardUILayer : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "btn_freestore.csb";
    static constexpr int kZOrder = 200;

    // The layer in parent, or null (nothing added) when it cannot be made.
    static AdsRewardUILayer* showInNode(engine::Node* parent);
    static AdsRewardUILayer* create(engine::Node* parent);

    ~AdsRewardUILayer() override;
    void onEnter() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    using StudioLayer::init;
    virtual bool init(engine::Node* node);

protected:
    AdsRewardUILayer();
};
