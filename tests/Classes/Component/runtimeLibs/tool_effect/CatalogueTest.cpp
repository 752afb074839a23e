// The whole catalogue against the registry: the two bases and the 131 classes, each name making a new
// object of its own class, in the family its table column expects.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Component/runtimeLibs/tool_effect/LogicCatalogue.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "engine/base/AutoreleasePool.h"

namespace effect_test {
namespace {

// Returns a fresh copy on each call, so callers may change the list without touching the shared
// units.
Catalogue effects()
{
    return joined({&studioUnit(), &afterUnit(), &beforeUnit(), &defaultUnit(), &usingClickUnit(), &nailUnit()});
}

Catalogue logics()
{
    return joined({&studioLogicUnit(), &genericLogicUnit(), &nailLogicUnit()});
}

Catalogue everything()
{
    // joined() takes addresses, and a returned temporary has none to take, so both lists are first
    // kept in named locals.
    Catalogue effectNames = effects();
    Catalogue logicNames = logics();
    Catalogue all = joined({&effectNames, &logicNames});
    // The bases are in no unit, so they are added by hand. They are registered as well and must
    // create objects of exactly these classes.
    all.push_back(CatalogueEntry{"Effect", &typeid(Effect)});
    all.push_back(CatalogueEntry{"OperateLogic", &typeid(OperateLogic)});
    return all;
}

class Catalogue133 : public ::testing::Test {
protected:
    // The created objects are autoreleased and no frame loop runs here, so the pool is drained by
    // hand after each test.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
    RuntimeFactory* registry() const { return RuntimeFactory::getInstance(); }
};

TEST_F(Catalogue133, HoldsExactlyTheBasesAndTheClassesOfTheLibrary)
{
    // A set drops repeated names, so 85 + 46 + 2 = 133 holds only if no name occurs in two places.
    std::set<std::string> names;
    for (const CatalogueEntry& entry : everything()) names.insert(entry.name);
    EXPECT_EQ(effects().size(), 85u);
    EXPECT_EQ(logics().size(), 46u);
    // The registry is shared by the whole process: one more registration under a new name, even a
    // test's own class, raises its count and fails the check below.
    EXPECT_EQ(names.size(), 133u);
    // After_4 is registered twice but stands once.
    EXPECT_EQ(registry()->getRegisteredCount(), 133u);
}

TEST_F(Catalogue133, EveryNameMakesANewObjectOfItsOwnClassEachCall)
{
    for (const CatalogueEntry& entry : everything()) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(registry()->isRegistered(entry.name));
        // Both objects stay in the pool until TearDown, so the second cannot land on the first
        // one's freed address and the pointer comparison is meaningful.
        auto* first = static_cast<engine::Ref*>(registry()->getRuntimeByName(entry.name));
        auto* second = static_cast<engine::Ref*>(registry()->getRuntimeByName(entry.name));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        // typeid gives the dynamic type, so an object of a subclass or of a base fails here even
        // though a cast to the expected class might succeed.
        EXPECT_TRUE(typeid(*first) == *entry.type) << typeid(*first).name();
        // Held by the autorelease pool alone.
        EXPECT_EQ(first->getReferenceCount(), 1u);
    }
}

// createByName answers null when the object is not of the requested family, so each name is tried
// both ways: a logic must pass as OperateLogic and fail as Effect, and the reverse for effects.
TEST_F(Catalogue133, LogicsAndEffectsStayInTheirFamilies)
{
    for (const CatalogueEntry& entry : logics()) {
        SCOPED_TRACE(entry.name);
        EXPECT_NE(registry()->createByName<OperateLogic>(entry.name), nullptr);
        EXPECT_EQ(registry()->createByName<Effect>(entry.name), nullptr);
    }
    for (const CatalogueEntry& entry : effects()) {
        SCOPED_TRACE(entry.name);
        EXPECT_NE(registry()->createByName<Effect>(entry.name), nullptr);
        EXPECT_EQ(registry()->createByName<OperateLogic>(entry.name), nullptr);
    }
}

TEST_F(Catalogue133, TheFirstRegistrationOfANameWins)
{
    // Each name is offered a class of the other family, so an overwrite would show in the type
    // checks. Both names are already taken, so the count stays at 133. The calls act on the shared
    // registry, and a replacement would carry over into later tests.
    registry()->registRuntime<Logic_1>("After_4");
    registry()->registRuntime<After_1>("Logic_1");
    EXPECT_TRUE(typeid(*static_cast<engine::Ref*>(registry()->getRuntimeByName("After_4"))) == typeid(After_4));
    EXPECT_TRUE(typeid(*static_cast<engine::Ref*>(registry()->getRuntimeByName("Logic_1"))) == typeid(Logic_1));
    EXPECT_EQ(registry()->getRegisteredCount(), 133u);
    // Lookup is case-sensitive, and an unknown name gives null rather than a default object.
    EXPECT_EQ(registry()->getRuntimeByName("logic_1"), nullptr);
    EXPECT_EQ(registry()->getRuntimeByName("Logic_13"), nullptr);
}

// Creates an object and tells whether it can be cast to Base. An unregistered name also gives
// false, so a negative check is only worth something for a name known to be registered.
template <class Base>
bool isA(const char* name)
{
    return RuntimeFactory::getInstance()->createByName<Base>(name) != nullptr;
}

// The studios downcast logics to these classes: the tree must be as the catalogue gives it.
TEST_F(Catalogue133, TheLogicClassTreeIsTheCataloguesOwn)
{
    // isUnder holds the isA instantiation for the expected base. The base string only serves the
    // failure message and must be kept in step with it by hand.
    struct Link {
        const char* name;
        bool (*isUnder)(const char*);
        const char* base;
    };
    const Link links[] = {
        {"Logic_9", isA<Logic_1>, "Logic_1"},
        {"MyLogic_e1", isA<Logic_1>, "Logic_1"},
        {"Logic_10", isA<Logic_MakeUp>, "Logic_MakeUp"},
        {"Logic_12", isA<Logic_10>, "Logic_10"},
        {"Logic_10_Type", isA<Logic_10>, "Logic_10"},
        {"MyLogic_4", isA<Logic_10>, "Logic_10"},
        {"MyLogic_4_s", isA<Logic_10>, "Logic_10"},
        {"MyLogic_4_s_alpha", isA<Logic_10>, "Logic_10"},
        {"MyLogic_6", isA<Logic_10>, "Logic_10"},
        {"Logic_Blink_Eye", isA<Logic_MakeUp>, "Logic_MakeUp"},
        {"NailLogic_1", isA<Logic_MakeUp>, "Logic_MakeUp"},
        {"Logic_1_ext", isA<Logic_3>, "Logic_3"},
        {"Logic_5_ext", isA<Logic_3>, "Logic_3"},
        {"MyLogic_1", isA<Logic_3>, "Logic_3"},
        {"MyLogic_5", isA<Logic_3>, "Logic_3"},
        {"Logic_2_ext", isA<Logic_2>, "Logic_2"},
        {"MyLogic_2", isA<Logic_2>, "Logic_2"},
        {"MyLogic_e4", isA<Logic_4>, "Logic_4"},
        {"Logic_5", isA<OperateLogic_rect>, "OperateLogic_rect"},
        {"Logic_6", isA<OperateLogic_rect>, "OperateLogic_rect"},
        {"Logic_8", isA<OperateLogic_rect>, "OperateLogic_rect"},
        {"Logic_CalcDistance", isA<OperateLogic_rect>, "OperateLogic_rect"},
        {"MyLogic_3", isA<OperateLogic_rect>, "OperateLogic_rect"},
        {"Logic_5_Ext", isA<Logic_5>, "Logic_5"},
        {"Logic_6_Ext", isA<Logic_6>, "Logic_6"},
        {"MyLogic_e6", isA<Logic_6>, "Logic_6"},
        {"MyLogic_e8", isA<Logic_8>, "Logic_8"},
        {"Logic_11_Remover", isA<Logic_11>, "Logic_11"},
        {"Logic_Eraser", isA<Logic_11>, "Logic_11"},
        {"MyLogic_11", isA<Logic_11>, "Logic_11"},
    };
    // A link proves an ancestor, not a direct parent: Logic_12 is under Logic_10 and Logic_10
    // under Logic_MakeUp, so Logic_12 can be cast to both. Extra levels in between would go
    // unnoticed, which is why the negative checks follow.
    for (const Link& link : links) EXPECT_TRUE(link.isUnder(link.name)) << link.name << " under " << link.base;
    // And not deeper than that.
    EXPECT_FALSE(isA<MyLogic_4_s>("MyLogic_4_s_alpha"));
    // Similar names do not imply kinship: NailLogic_1 is under Logic_MakeUp, but
    // NailRemoverLogic_1 must not be.
    EXPECT_FALSE(isA<Logic_MakeUp>("Logic_SmearClippingBone"));
    EXPECT_FALSE(isA<Logic_2>("Logic_4"));
    EXPECT_FALSE(isA<Logic_MakeUp>("NailRemoverLogic_1"));
}

} // namespace
} // namespace effect_test
