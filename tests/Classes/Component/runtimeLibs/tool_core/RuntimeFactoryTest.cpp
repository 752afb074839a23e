// The registry, and the definitions of the recording classes every test of this folder uses.
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"

#include <gtest/gtest.h>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"

namespace tool_test {

// Only lines that begin with the prefix are returned, in journal order. The opening bracket
// matters: "end(" finds "end(a)" but not "ended(a)", while "move" finds both "move(a)" and
// "moved(a)".
std::vector<std::string> journalWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : journal()) {
        // With a start position of 0, rfind can match at index 0 alone, so this is a plain prefix
        // test that does not scan the rest of the line.
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

namespace {

// A null tool gives "null", so that an effect or logic without a tool can still be journalled.
std::string tagOf(Tool* tool)
{
    return tool ? tool->getToolTag() : std::string("null");
}

} // namespace

// The line reads name(tag,flag), as in "RecUsing(a,0)". The flag is 1 when the touch took up a
// tool that was parked, and the expected journals depend on this exact form.
void RecordingEffect::execute(Tool* tool, bool takenParked)
{
    journal().push_back(std::string(name()) + "(" + tagOf(tool) + "," + (takenParked ? "1" : "0") + ")");
}

IMPLEMENT_RUNTIME_CLASS(RecDefault)
IMPLEMENT_RUNTIME_CLASS(RecBefore)
IMPLEMENT_RUNTIME_CLASS(RecUsing)
IMPLEMENT_RUNTIME_CLASS(RecAfter)
IMPLEMENT_RUNTIME_CLASS(RecClick)
IMPLEMENT_RUNTIME_CLASS(RecParkUsing)
IMPLEMENT_RUNTIME_CLASS(RecLockBefore)
IMPLEMENT_RUNTIME_CLASS(RecLogic)
IMPLEMENT_RUNTIME_CLASS(FailingLogic)

void RecParkUsing::execute(Tool* tool, bool takenParked)
{
    // The line is written before the parking, so anything that parking journals would follow it.
    // The isActive check keeps a tool that is already parked from being entered a second time when
    // it is used again.
    RecordingEffect::execute(tool, takenParked);
    if (!ToolManager::getInstance()->isActive(tool)) ToolManager::getInstance()->enterActive(tool);
}

void RecLockBefore::execute(Tool* tool, bool takenParked)
{
    RecordingEffect::execute(tool, takenParked);
    // The lock comes after the base call, so this effect's own line is still journalled. The
    // unlock is an action on the tool's own sprite and runs 0.5 seconds later, which is longer
    // than the 0.3 second hold.
    tool->setActionLock(true);
    tool->getNormalSprite()->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([tool] { tool->setActionLock(false); })}));
}

void RecLogic::touchDown(const engine::Vec2& position)
{
    OperateLogic::touchDown(position);
    positions.push_back(position);
    const std::string tag = tagOf(getTool());
    journal().push_back("down(" + tag + ")");
    // What a logic may start: a timer on itself and a delayed call on its target node.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, tag](float) { journal().push_back("tick(" + tag + ")"); }, this, 0.1f, false, kTimerKey);
    if (getTargetNode()) {
        getTargetNode()->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::CallFunc::create([this, tag] {
                 journal().push_back("later(" + tag + "," + std::to_string(getResults().size()) + ")");
             })}));
    }
}

// Each move adds two positions, previous and then current, but only one journal line.
void RecLogic::touchMove(const engine::Vec2& previous, const engine::Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    positions.push_back(previous);
    positions.push_back(current);
    journal().push_back("move(" + tagOf(getTool()) + ")");
}

void RecLogic::touchEnd(const engine::Vec2& position)
{
    OperateLogic::touchEnd(position);
    // The key and the target must be the pair given to schedule in touchDown, or the timer goes on
    // ticking.
    engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    positions.push_back(position);
    journal().push_back("end(" + tagOf(getTool()) + ")");
}

void RecLogic::touchClick(const engine::Vec2& position)
{
    OperateLogic::touchClick(position);
    positions.push_back(position);
    journal().push_back("click(" + tagOf(getTool()) + ")");
}

// Two classes under one name: the first registration keeps the name. Outside the unnamed namespace, as the
// game's classes are: a registration pointer of internal linkage that nothing reads is optimised away, and
// the leak checker then reports its loader.
class FirstUnderName : public Effect {
    DECLARE_RUNTIME_CLASS(FirstUnderName)
};
class SecondUnderName : public Effect {
    DECLARE_RUNTIME_CLASS(SecondUnderName)
};
FirstUnderName* FirstUnderName::createRuntime()
{
    return engine::create(new FirstUnderName());
}
SecondUnderName* SecondUnderName::createRuntime()
{
    return engine::create(new SecondUnderName());
}
// Statics of one source file are initialised in the order they are defined, so FirstUnderName
// registers "Shared" first. Swapping these two lines would turn the expectations of
// TheFirstRegistrationOfANameWins around.
ClassBootLoader<FirstUnderName>* FirstUnderName::FirstUnderNamegd = new ClassBootLoader<FirstUnderName>("Shared");
ClassBootLoader<SecondUnderName>* SecondUnderName::SecondUnderNamegd = new ClassBootLoader<SecondUnderName>("Shared");

} // namespace tool_test

namespace {

using tool_test::FirstUnderName;
using tool_test::SecondUnderName;

RuntimeFactory* registry()
{
    return RuntimeFactory::getInstance();
}

TEST(RuntimeFactory, EveryLookupMakesANewObjectHeldOnlyByTheAutoreleasePool)
{
    auto* first = static_cast<engine::Ref*>(registry()->getRuntimeByName("RecLogic"));
    auto* second = static_cast<engine::Ref*>(registry()->getRuntimeByName("RecLogic"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The count is read before the drain below; after it neither pointer may be used.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_NE(dynamic_cast<tool_test::RecLogic*>(first), nullptr);
    // The pool holds the only reference: the sanitizer build sees a leak if it does not.
    engine::AutoreleasePool::getInstance().drain();
}

TEST(RuntimeFactory, NamesAreExactAndUnknownNamesGiveNothing)
{
    // A change of case and a trailing space both miss, so names are neither folded nor trimmed
    // before the lookup.
    for (const char* name : {"reclogic", "RecLogic ", "", "Logic_1_Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(registry()->getRuntimeByName(name), nullptr);
    }
}

TEST(RuntimeFactory, TheBasesAreRegisteredUnderTheirOwnNames)
{
    testing_support::LogCapture log;
    Effect* effect = registry()->createByName<Effect>("Effect");
    ASSERT_NE(effect, nullptr);
    // The base effect ignores its tool, so null will do; its one log line shows that it ran.
    effect->execute(nullptr, false);
    EXPECT_EQ(log.count("Effect execute!"), 1);
    OperateLogic* logic = registry()->createByName<OperateLogic>("OperateLogic");
    ASSERT_NE(logic, nullptr);
    // typeid compares the exact class, where a dynamic_cast would also accept a subclass such as
    // RecLogic.
    EXPECT_EQ(typeid(*logic), typeid(OperateLogic));
}

TEST(RuntimeFactory, TheFirstRegistrationOfANameWins)
{
    EXPECT_NE(registry()->createByName<FirstUnderName>("Shared"), nullptr);
    EXPECT_EQ(registry()->createByName<SecondUnderName>("Shared"), nullptr);
    const size_t before = registry()->getRegisteredCount();
    // A further loader for the taken name must leave both the count and the class behind the name
    // as they were.
    ClassBootLoader<SecondUnderName> again("Shared");
    EXPECT_EQ(registry()->getRegisteredCount(), before);
    EXPECT_NE(registry()->createByName<FirstUnderName>("Shared"), nullptr);
}

TEST(RuntimeFactory, AClassWhoseInitFailsGivesNothing)
{
    // The name is known, so the null below comes from the failed creation and not from the lookup.
    EXPECT_TRUE(registry()->isRegistered("FailingLogic"));
    EXPECT_EQ(registry()->getRuntimeByName("FailingLogic"), nullptr);
}

TEST(RuntimeFactory, ANameOfTheOtherFamilyGivesNothingTyped)
{
    // Both names exist but belong to the other family, so the typed lookup gives null. The last
    // line finds RecUsing under its right type, which shows that the type made the difference.
    EXPECT_EQ(registry()->createByName<Effect>("RecLogic"), nullptr);
    EXPECT_EQ(registry()->createByName<OperateLogic>("RecUsing"), nullptr);
    EXPECT_NE(registry()->createByName<Effect>("RecUsing"), nullptr);
}

} // namespace
