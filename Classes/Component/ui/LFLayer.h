#pragma once
// The base of every screen and popup: a layer with a background, a content and a UI layer (z 0, 50
// and 100), taking part in the back-key routing while it is on stage.

#include <functional>

#include "Component/ui/KeypadDelegate.h"
#include "engine/scene/Layer.h"

class LFLayer : public engine::Layer, public KeypadDelegate {
public:
    static LFLayer* create();
    // The engine layer's init, then the three child layers; the back function is cleared.
    bool init() override;

    void addToBgLayer(engine::Node* node, int zOrder = 0, int tag = 0);
    void addToContentLayer(engine::Node* node, int zOrder = 0, int tag = 0);
    void addToUILayer(engine::Node* node, int zOrder = 0, int tag = 0);

    engine::Layer* getBgLayer() const { return m_pBgLayer; }
    engine::Layer* getContentLayer() const { return m_pContentLayer; }
    engine::Layer* getUILayer() const { return m_pUILayer; }

    // The back function's answer; false without one.
    bool onBackKeyDown() override;
    virtual void setBackFunc(std::function<bool()> backFunc);

    // The node and every ancestor up to the root are visible.
    static bool isNodeVisiable(engine::Node* node);

    // Registers for the back key before the children come on stage, so screens added later (popups,
    // nested layers) are asked first; unregisters after they have left.
    void onEnter() override;
    void onExit() override;

protected:
    LFLayer();
    ~LFLayer() override;

    engine::Layer* m_pBgLayer = nullptr;
    engine::Layer* m_pContentLayer = nullptr;
    engine::Layer* m_pUILayer = nullptr;
    std::function<bool()> m_backFunc;
};
