// A tool table in the studios' format, read with the real reader and the real registry, creates every
// effect it names and runs each phase of each tool.

#include <set>

#include "Classes/Component/runtimeLibs/tool_effect/EffectTestSupport.h"
#include "Component/runtimeLibs/tool_core/ToolTable.h"

namespace effect_test {
namespace {

class EffectToolTable : public EffectTest {
protected:
    static std::string tablePath() { return std::string(SALON_TEST_DATA_DIR) + "/tools/effect_catalogue.csv"; }

    // The table's tools, held: the reader's are autoreleased and the frames stepped drain the pool.
    engine::Vector<Tool*> loadTools()
    {
        engine::Vector<Tool*> tools;
        for (Tool* tool : ToolTable::loadToolList(tablePath(), nullptr)) tools.pushBack(tool);
        return tools;
    }

    // The name of the tool's effect in each phase, in phase order.
    std::vector<std::string> effectNames(Tool* tool)
    {
        ToolManager* m = manager();
        return {m->getDefaultNames().at(tool->getDefaultState()), m->getBeforeNames().at(tool->getBeforeState()),
                m->getUsingNames().at(tool->getUsingState()), m->getAfterNames().at(tool->getAfterState()),
                m->getClickNames().at(tool->getClickState())};
    }

    // Registers the tool (its default effect runs) and runs its before, using, after and click effects
    // as a touch would, with the finger on it, each after the last one's animation is over.
    void runPhases(Tool* tool)
    {
        _studio->addChild(tool);
        manager()->registerTool(tool);
        touchTool(tool, tool->getPosition());
        ToolManager* m = manager();
        m->executeEffect(tool, tool->getBeforeState(), m->getBeforeNames(), false);
        step(6);
        m->executeEffect(tool, tool->getUsingState(), m->getUsingNames(), false);
        step(30);
        m->executeEffect(tool, tool->getAfterState(), m->getAfterNames(), false);
        step(60);
        m->exitActive();
        step(60);
        m->executeEffect(tool, tool->getClickState(), m->getClickNames(), false);
        step(60);
    }
};

TEST_F(EffectToolTable, EveryRowGivesATool)
{
    const engine::Vector<Tool*> tools = loadTools();
    ASSERT_EQ(tools.size(), 30u);
    EXPECT_EQ(tools.front()->getToolTag(), "tool_1");
    EXPECT_EQ(tools.back()->getToolTag(), "misspelt");
}

TEST_F(EffectToolTable, NamesEveryEffectOfTheCatalogueAndEachNameCreatesOne)
{
    std::set<std::string> named;
    for (Tool* tool : loadTools()) {
        if (tool->getToolTag() == "misspelt") continue;
        for (const std::string& name : effectNames(tool)) {
            if (name == "none") continue;
            named.insert(name);
            EXPECT_NE(RuntimeFactory::getInstance()->createByName<Effect>(name), nullptr) << name;
        }
    }
    EXPECT_EQ(named.size(), 85u);
}

TEST_F(EffectToolTable, EveryToolRunsItsPhasesAndComesToRestUnlocked)
{
    for (Tool* tool : loadTools()) {
        SCOPED_TRACE(tool->getToolTag());
        runPhases(tool);
        EXPECT_FALSE(tool->isActionLock());
        EXPECT_FALSE(manager()->isActive(tool));
        manager()->unregisterTool(tool);
        tool->removeFromParent();
    }
    // Every name was found: only the misspelt one is missing, and the table's "none" cells ran nothing.
    EXPECT_EQ(_log.count("没有找到名为"), 1);
    EXPECT_TRUE(_log.contains("没有找到名为Using_Typo的效果"));
    EXPECT_TRUE(_log.contains("无效果"));
}

TEST_F(EffectToolTable, AMisspeltEffectLeavesTheToolWorking)
{
    Tool* tool = loadTools().back();
    ASSERT_EQ(tool->getToolTag(), "misspelt");
    _studio->addChild(tool);
    manager()->registerTool(tool);
    tool->getUseSprite()->setPosition(60, 70);
    ToolManager* m = manager();
    m->executeEffect(tool, tool->getUsingState(), m->getUsingNames(), false);
    m->executeEffect(tool, tool->getAfterState(), m->getAfterNames(), false);
    step(30);
    // The after effect (After_3) still brings the use sprite home.
    EXPECT_EQ(tool->getUseSprite()->getPosition(), tool->getOriginUse());
    EXPECT_NE(tool->getLogic(), nullptr);
}

} // namespace
} // namespace effect_test
