/*
 * Places and shows a tool's normal, select and use sprites in the tool's node space, then records
 * where they ended up through saveOriginPos. The methods keep no state and ignore their second
 * argument. A sprite has to be placed before saveOriginPos runs, because a position set afterwards
 * would not be among the saved origins. Sprites that sit inside the tool's box go through
 * alignedPosition or centredPosition; those beside it are worked out from content size and anchor
 * on the spot.
 */
#include "Component/runtimeLibs/tool_effect/DefaultEffects.h"

#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;
using namespace effectActions;

// Registered in this order when the library loads.
IMPLEMENT_RUNTIME_CLASS(Default_1)
IMPLEMENT_RUNTIME_CLASS(Default_2)
IMPLEMENT_RUNTIME_CLASS(Default_3)
IMPLEMENT_RUNTIME_CLASS(Default_4)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_1)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_3)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_4)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_6)
IMPLEMENT_RUNTIME_CLASS(DefaultShadow_7)
IMPLEMENT_RUNTIME_CLASS(DefaultNext)

namespace {

void showShelfAndUse(Tool* tool, bool select)
{
    tool->getNormalSprite()->setVisible(true);
    tool->getSelectSprite()->setVisible(select);
    tool->getUseSprite()->setVisible(true);
}

} // namespace

void Default_1::execute(Tool* tool, bool)
{
    tool->saveOriginPos();
}

void Default_2::execute(Tool* tool, bool)
{
    showShelfAndUse(tool, false);
    engine::Sprite* use = tool->getUseSprite();
    // Height times anchor y puts the sprite's bottom at 0: with height 80 and anchor y 0.25 the
    // position is 20, and the sprite covers 0 to 80.
    use->setPosition(tool->getContentSize().width, use->getContentSize().height * use->getAnchorPoint().y);
    tool->saveOriginPos();
}

void Default_3::execute(Tool* tool, bool)
{
    showShelfAndUse(tool, false);
    engine::Sprite* use = tool->getUseSprite();
    const engine::Size& size = use->getContentSize();
    const Vec2& anchor = use->getAnchorPoint();
    // For a tool 100 wide and a sprite 40 wide with anchor x 0.5, x is 100 + 20 + 5 = 125, so the
    // sprite's left edge lies at 105.
    use->setPosition(tool->getContentSize().width + size.width * anchor.x + 5, size.height * anchor.y);
    tool->saveOriginPos();
}

void Default_4::execute(Tool* tool, bool)
{
    showShelfAndUse(tool, false);
    engine::Sprite* use = tool->getUseSprite();
    use->setPosition(centredPosition(tool, use));
    tool->saveOriginPos();
}

void DefaultShadow_1::execute(Tool* tool, bool)
{
    tool->getNormalSprite()->setVisible(true);
    tool->getSelectSprite()->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_3::execute(Tool* tool, bool)
{
    engine::Sprite* select = tool->getSelectSprite();
    engine::Sprite* use = tool->getUseSprite();
    select->setPosition(centredPosition(tool, select));
    use->setPosition(centredPosition(tool, use));
    tool->saveOriginPos();
    showShelfAndUse(tool, true);
}

void DefaultShadow_4::execute(Tool* tool, bool)
{
    tool->getNormalSprite()->setVisible(true);
    engine::Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    engine::Sprite* use = tool->getUseSprite();
    // Held as a copy, since the sprite's own anchor is overwritten on the next line and has to be
    // put back afterwards.
    const Vec2 dragPoint = use->getAnchorPoint();
    use->setAnchorPoint(select->getAnchorPoint());
    use->setPosition(select->getPosition());
    use->setAnchorPoint(dragPoint);
    tool->saveOriginPos();
}

void DefaultShadow_6::execute(Tool* tool, bool)
{
    showShelfAndUse(tool, true);
    engine::Sprite* use = tool->getUseSprite();
    use->setPosition(alignedPosition(tool, use, Vec2(0.5f, 1)));
    engine::Sprite* select = tool->getSelectSprite();
    // The anchor is copied along with the position, because equal positions only put the same spot
    // of both sprites together when their anchors agree.
    select->setAnchorPoint(use->getAnchorPoint());
    select->setPosition(use->getPosition());
    tool->saveOriginPos();
}

void DefaultShadow_7::execute(Tool* tool, bool)
{
    showShelfAndUse(tool, true);
    engine::Sprite* select = tool->getSelectSprite();
    select->setPosition(alignedPosition(tool, select, Vec2(0.5f, 1)));
    engine::Sprite* use = tool->getUseSprite();
    use->setPosition(alignedPosition(tool, use, Vec2(0.5f, 0)));
    tool->saveOriginPos();
}

void DefaultNext::execute(Tool* tool, bool)
{
    engine::Sprite* normal = tool->getNormalSprite();
    normal->setVisible(true);
    tool->getSelectSprite()->setVisible(false);
    // The pulse changes opacity only, so the origins saved after it has started are not affected.
    normal->runAction(hintPulse(25, 0.85f));
    tool->saveOriginPos();
}
