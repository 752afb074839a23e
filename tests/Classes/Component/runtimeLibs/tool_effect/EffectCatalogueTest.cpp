// The 85 effect names against the registry: each creates a new object of its own class.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Component/runtimeLibs/tool_effect/EffectCatalogue.h"
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"
#include "engine/base/AutoreleasePool.h"

namespace effect_test {
namespace {

Catalogue allEffects()
{
    return joined({&studioUnit(), &afterUnit(), &beforeUnit(), &defaultUnit(), &usingClickUnit(), &nailUnit()});
}

TEST(EffectCatalogue, HoldsEightyFiveDistinctNames)
{
    std::set<std::string> names;
    for (const CatalogueEntry& entry : allEffects()) names.insert(entry.name);
    EXPECT_EQ(names.size(), 85u);
}

TEST(EffectCatalogue, EveryNameCreatesANewEffectOfItsOwnClass)
{
    RuntimeFactory* registry = RuntimeFactory::getInstance();
    for (const CatalogueEntry& entry : allEffects()) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(registry->isRegistered(entry.name));
        Effect* first = registry->createByName<Effect>(entry.name);
        Effect* second = registry->createByName<Effect>(entry.name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(typeid(*first) == *entry.type) << typeid(*first).name();
        EXPECT_NE(first, second);
        // Held by the autorelease pool alone: an effect lives for the frame it runs in.
        EXPECT_EQ(first->getReferenceCount(), 1u);
    }
    engine::AutoreleasePool::getInstance().drain();
}

TEST(EffectCatalogue, NamesAreExact)
{
    RuntimeFactory* registry = RuntimeFactory::getInstance();
    for (const char* near : {"after_1", "After_1 ", "USING_3", "Using_7", "NailUse_2", "Default"}) {
        EXPECT_EQ(registry->getRuntimeByName(near), nullptr) << near;
    }
}

} // namespace
} // namespace effect_test
