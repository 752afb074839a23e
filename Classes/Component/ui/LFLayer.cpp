/*
 * Stacks three child layers and ties the screen's time on stage to its place in the back-key list.
 * The addTo methods need init to have run, since it creates the layers they forward to. A back key
 * offered by the dispatcher ends in the function given to setBackFunc.
 */
#include "Component/ui/LFLayer.h"

#include "Component/ui/KeypadDispatchCenter.h"

namespace {

// These order the three layers among themselves. A node's zOrder counts only inside its own layer,
// so content added at 500 still lies below the UI.
const int kBgLayerZ = 0;
const int kContentLayerZ = 50;
const int kUILayerZ = 100;

} // namespace

LFLayer::LFLayer() = default;

LFLayer::~LFLayer() = default;

LFLayer* LFLayer::create()
{
    return engine::create(new LFLayer());
}

bool LFLayer::init()
{
    if (!engine::Layer::init()) return false;
    m_backFunc = nullptr;
    m_pBgLayer = engine::Layer::create();
    m_pContentLayer = engine::Layer::create();
    m_pUILayer = engine::Layer::create();
    for (engine::Layer* layer : {m_pBgLayer, m_pContentLayer, m_pUILayer}) layer->setPosition(0.0f, 0.0f);
    addChild(m_pBgLayer, kBgLayerZ);
    addChild(m_pContentLayer, kContentLayerZ);
    addChild(m_pUILayer, kUILayerZ);
    return true;
}

void LFLayer::addToBgLayer(engine::Node* node, int zOrder, int tag)
{
    m_pBgLayer->addChild(node, zOrder, tag);
}

void LFLayer::addToContentLayer(engine::Node* node, int zOrder, int tag)
{
    m_pContentLayer->addChild(node, zOrder, tag);
}

void LFLayer::addToUILayer(engine::Node* node, int zOrder, int tag)
{
    m_pUILayer->addChild(node, zOrder, tag);
}

bool LFLayer::onBackKeyDown()
{
    // Without a function the answer is false, and the dispatcher goes on to the next older screen.
    return m_backFunc ? m_backFunc() : false;
}

void LFLayer::setBackFunc(std::function<bool()> backFunc)
{
    m_backFunc = std::move(backFunc);
}

bool LFLayer::isNodeVisiable(engine::Node* node)
{
    // A null node skips the loop and counts as visible.
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void LFLayer::onEnter()
{
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    engine::Layer::onEnter();
}

void LFLayer::onExit()
{
    engine::Layer::onExit();
    // Gives back the reference the dispatcher has held since onEnter.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}
