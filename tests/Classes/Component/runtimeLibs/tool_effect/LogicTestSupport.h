#pragma once
// Shared by the logic tests: the screens' headless stage (160 x 240, silent audio, the clock stepped by
// frames of 1/60 s) with a studio layer carrying the tool manager and a small armature, pictures made in
// the test's folder, tools whose logic is made by name through the manager, and a journal of the logic
// events with what they carry.
//
// The armature sits at the world origin, so its space is world space:
//   "face"     at (40, 40), a 16 x 16 skin whose left half is opaque and right half transparent;
//   "nose"     at (80, 40), an 8 x 8 opaque skin;
//   "cheek_l"  at (40, 100), "cheek_r" at (80, 100): 8 x 8 opaque skins; "cheek_r" has set-up scale 2;
//   "bare"     at (120, 100), no display; "h_eyebrow" at (120, 180), an 8 x 8 opaque skin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Classes/Component/smearnode/SmearTestSupport.h"
#include "Component/effect/NailPaintingLogics.h"
#include "Component/effect/StudioFoamLogics.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"
#include "Component/smearnode/SmearBone.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/BoneData.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"
#include "support/LogCapture.h"

namespace logic_test {

using engine::Color4B;
using engine::Vec2;

// One logic event as a listener saw it.
struct Heard {
    std::string event;
    Tool* tool;
    std::string name;
    bool operator==(const Heard& o) const { return event == o.event && tool == o.tool && name == o.name; }
};

inline void PrintTo(const Heard& h, std::ostream* os)
{
    *os << h.event << "(" << h.name << ")";
}

const Color4B kTransparent(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kSkinColor(0, 200, 0, 255);

// Opaque left half, transparent right half.
inline Color4B halfPixel(int x, int /*y*/)
{
    return x < 8 ? Color4B(250, 20, 20, 255) : kTransparent;
}

class LogicTest : public screens_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        auto* files = engine::FileUtils::getInstance();
        files->createDirectory(_files.file("pics"));
        files->createDirectory(_files.file("sounds"));
        for (const char* sound : {"sounds/loop.mp3", "sounds/click.mp3"})
            files->writeStringToFile("sound", _files.file(sound));
        write("pics/target.png", 16, 16, smear_test::gradientPixel);
        write("pics/blue.png", 16, 16, smear_test::solid(Color4B(0, 0, 255, 255)));
        write("pics/brush.png", 4, 4, smear_test::solid(kWhite));
        write("pics/bubble.png", 4, 4, smear_test::solid(kWhite));
        write("pics/normal.png", 20, 20, smear_test::solid(kWhite));
        write("pics/use.png", 10, 20, smear_test::solid(kWhite));
        _studio = engine::Layer::create();
        scene()->addChild(_studio, 50);
        ToolManager::releaseManager();
        ToolManager::getInstance()->registerManager(_studio, 49);
        _armature = makeArmature();
        _studio->addChild(_armature, 1);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* event : {kLogicBeginEvent, kLogicMoveEvent, kLogicDoneEvent, kLogicClickEvent}) {
            _listeners.push_back(dispatcher->addCustomEventListener(event, [this, event](engine::EventCustom* e) {
                auto* data = static_cast<LogicData*>(e->getUserData());
                heard.push_back({event, data ? data->tool : nullptr, data ? data->boneName : "<no data>"});
            }));
        }
        _log = std::make_unique<testing_support::LogCapture>();
        step();
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
            for (auto* listener : _listeners) dispatcher->removeEventListener(listener);
            ToolManager::releaseManager();
        }
        _log.reset();
        ScreenTest::TearDown();
    }

    std::string pic(const std::string& name) const { return _files.file("pics/" + name); }
    void write(const std::string& relative, int width, int height, const testing_support::PixelFunction& pixel)
    {
        ASSERT_TRUE(testing_support::writePicture(_files.file(relative), width, height, pixel)) << relative;
    }

    engine::armature::Armature* makeArmature()
    {
        auto* data = engine::armature::ArmatureData::create("model");
        auto frame = [&](const char* name, int w, int h, const testing_support::PixelFunction& pixel) {
            engine::Texture2D* texture = smear_test::makeTexture(w, h, pixel);
            data->addSpriteFrame(name, engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h)));
        };
        frame("half", 16, 16, halfPixel);
        frame("skin", 8, 8, smear_test::solid(kSkinColor));
        auto bone = [&](const char* name, float x, float y, const char* image, float scale = 1.0f) {
            auto* boneData = engine::armature::BoneData::create(name);
            engine::armature::BoneTransform setup;
            setup.x = x;
            setup.y = y;
            setup.scaleX = scale;
            setup.scaleY = scale;
            boneData->setSetup(setup);
            if (image) {
                engine::armature::DisplayData display;
                display.image = image;
                boneData->addDisplay(display);
                boneData->setDisplayIndex(0);
            }
            data->addBoneData(boneData);
        };
        bone("face", 40, 40, "half");
        bone("nose", 80, 40, "skin");
        bone("cheek_l", 40, 100, "skin");
        bone("cheek_r", 80, 100, "skin", 2.0f);
        bone("bare", 120, 100, nullptr);
        bone("h_eyebrow", 120, 180, "skin");
        return engine::armature::Armature::create(data);
    }

    ToolBean bean(const std::string& boneName, const std::string& target = "", const std::string& brush = "")
    {
        ToolBean b;
        b.model = _armature;
        b.boneName = boneName;
        b.targetPath = target;
        b.brushPath = brush;
        b.soundLoop = "sounds/loop.mp3";
        b.soundClick = "sounds/click.mp3";
        return b;
    }

    // A tool at the position in the studio whose logic is the class named, with no effects but the after
    // effect named, registered (which makes the logic and hands it the bean).
    Tool* makeTool(const std::string& logic, const ToolBean& toolBean, const Vec2& position = Vec2(140, 200),
                   const std::string& afterEffect = "none")
    {
        ToolManager* manager = ToolManager::getInstance();
        Tool* tool = Tool::create(pic("normal.png"), pic("normal.png"), pic("use.png"));
        tool->setToolTag(logic);
        tool->setPosition(position);
        tool->setDefaultState(manager->addDefaultEffect("none"));
        tool->setBeforeState(manager->addBeforeEffect("none"));
        tool->setUsingState(manager->addUsingEffect("none"));
        tool->setAfterState(manager->addAfterEffect(afterEffect));
        tool->setClickState(manager->addClickEffect("none"));
        tool->setLogicCode(manager->addLogic(logic));
        tool->setLogicData(toolBean);
        _studio->addChild(tool, 10);
        manager->registerTool(tool);
        return tool;
    }

    template <class T>
    T* logicOf(Tool* tool)
    {
        return dynamic_cast<T*>(tool->getLogic());
    }

    template <class T>
    T* makeLogic(const std::string& logic, const ToolBean& toolBean, Tool** madeTool = nullptr)
    {
        Tool* tool = makeTool(logic, toolBean);
        if (madeTool) *madeTool = tool;
        T* made = logicOf<T>(tool);
        EXPECT_NE(made, nullptr) << logic;
        return made;
    }

    engine::armature::Bone* bone(const std::string& name) const { return _armature->getBone(name); }
    SmearBone* canvasOf(const std::string& name) const
    {
        return dynamic_cast<SmearBone*>(bone(name)->getDisplayRenderNode());
    }
    bool logged(const std::string& text) const { return _log && _log->contains(text); }
    int loggedCount(const std::string& text) const { return _log ? _log->count(text) : 0; }

    // Every revealed pixel lies in the world rectangle and shows the canvas target's pixel; every other
    // pixel is transparent. The canvas picture's lower-left corner is at the world point origin.
    ::testing::AssertionResult revealedOnlyIn(SmearNode* canvas, const Vec2& origin, const engine::Rect& world,
                                              const std::function<Color4B(int, int)>& target, int* revealed = nullptr)
    {
        smear_test::CanvasPixels pixels = smear_test::readCanvas(canvas);
        int count = 0;
        ::testing::AssertionResult result = smear_test::pixelsMatch(pixels, [&](int x, int y) {
            Vec2 centre(origin.x + x + 0.5f, origin.y + (pixels.height - 1 - y) + 0.5f);
            Color4B here = pixels.at(x, y);
            if (here.a == 0) return kTransparent;
            ++count;
            return world.containsPoint(centre) ? smear_test::premultiply(target(x, y)) : kTransparent;
        });
        if (revealed) *revealed = count;
        return result;
    }

    std::vector<Heard> heard;
    engine::Layer* _studio = nullptr;
    engine::armature::Armature* _armature = nullptr;
    std::vector<engine::EventListenerCustom*> _listeners;
    std::unique_ptr<testing_support::LogCapture> _log;
};

} // namespace logic_test
