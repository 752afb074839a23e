#pragma once
// What the studio tests do with a shelf tool and a canvas: a stroke dragged by touches, and the painted
// pixels of a canvas.

#include <vector>

#include <gtest/gtest.h>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/smearnode/SmearNode.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"

namespace studio_test {

// The picture of the tool the child sees: the one on the shelf when it shows, else the one in use; null when
// neither shows.
inline engine::Sprite* shownSprite(Tool* tool)
{
    for (engine::Sprite* sprite : {tool->getNormalSprite(), tool->getUseSprite()})
        if (sprite->isVisible() && sprite->getDisplayedOpacity() > 0) return sprite;
    return nullptr;
}

// World centre of a sprite.
inline engine::Vec2 centreOf(engine::Sprite* sprite)
{
    return sprite->convertToWorldSpace(
        engine::Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
}

// A finger down on the tool where it shows, lifting it straight up: the shelf lets a tool out only on a
// steep move.
inline void lift(engine::HeadlessStage& stage, screens_test::TestClock& clock, Tool* tool)
{
    using engine::Vec2;
    engine::Sprite* shown = shownSprite(tool);
    if (!shown) {
        ADD_FAILURE() << "the tool " << tool->getToolTag() << " shows nowhere to be picked up";
        return;
    }
    const Vec2 start = centreOf(shown);
    stage.touchDown(1, stage.designToScreen(start));
    clock.run(stage, 1);
    for (int i = 1; i <= 6; ++i) {
        stage.touchMove(1, stage.designToScreen(start + Vec2(0, 10.0f * i)));
        clock.run(stage, 1);
    }
}

// The lifted finger over the points less the offset of the tool's tip, a frame each, then let go.
inline void carry(engine::HeadlessStage& stage, screens_test::TestClock& clock, const std::vector<engine::Vec2>& points,
                  const engine::Vec2& offset)
{
    for (const engine::Vec2& p : points) {
        stage.touchMove(1, stage.designToScreen(p - offset));
        clock.run(stage, 1);
    }
    stage.touchUp(1, stage.designToScreen(points.back() - offset));
    clock.run(stage, 40);
}

// Lifts the tool off the shelf, carries it so that its response point follows the points, and lets go.
inline void stroke(engine::HeadlessStage& stage, screens_test::TestClock& clock, Tool* tool,
                   const std::vector<engine::Vec2>& points)
{
    lift(stage, clock, tool);
    carry(stage, clock, points,
          tool->getUseOffset(tool->getResponsePoint()) - tool->getUseOffset(tool->getDragPoint()));
}

// Pixels of the canvas that are not fully transparent; -1 without a canvas or a picture.
inline int paintedPixels(SmearNode* canvas)
{
    if (!canvas) return -1;
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    engine::Image* image = canvas->newImage(false);
    if (!image) return -1;
    int count = 0;
    for (size_t i = 3; i < image->getDataLen(); i += 4) count += image->getData()[i] > 0;
    image->release();
    return count;
}

} // namespace studio_test
