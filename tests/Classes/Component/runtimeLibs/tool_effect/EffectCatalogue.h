/*
 * Gives the tests a fixed list of expectations to hold against the runtime registry. Each unit is
 * a table built once inside its function and handed out by reference, and joined() copies the
 * chosen units into one list that a test can walk or extend. An entry pairs the spelling used for
 * lookup with the type information that the created object must match. Adding or removing an
 * effect here also means changing the totals that the catalogue tests expect.
 */
#pragma once
// The 85 effect names of the catalogue by registration unit, in registration order, each with the class
// it must create.

#include <string>
#include <typeinfo>
#include <vector>

#include "Component/effect/NailEffects.h"
#include "Component/effect/StudioEffects.h"
#include "Component/runtimeLibs/tool_effect/AfterEffects.h"
#include "Component/runtimeLibs/tool_effect/BeforeEffects.h"
#include "Component/runtimeLibs/tool_effect/DefaultEffects.h"
#include "Component/runtimeLibs/tool_effect/UsingClickEffects.h"

namespace effect_test {

// The type is held by pointer because std::type_info cannot be copied. What it points to lives
// until the program ends, so nothing owns or frees it. The tests dereference it unchecked, so it
// must not be null.
struct CatalogueEntry {
    std::string name;
    const std::type_info* type;
};
using Catalogue = std::vector<CatalogueEntry>;

// Takes the text and the type from the same token, so an entry's name and class cannot drift
// apart. A misspelt class fails to compile, and typeid on a type creates no object.
#define EFFECT_ENTRY(Name)   \
    CatalogueEntry           \
    {                        \
#Name, &typeid(Name) \
    }

// The table is built on the first call, so it is ready even if another file asks for it during
// static initialisation. The reference stays good for the whole run, which lets joined() take its
// address.
inline const Catalogue& studioUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(DefaultEyeMask_1),  EFFECT_ENTRY(UsingEyeMask_1),     EFFECT_ENTRY(ClickEyeMask_1),
        EFFECT_ENTRY(AfterEyeMask_1),    EFFECT_ENTRY(Default_Shower),     EFFECT_ENTRY(After_Shower),
        EFFECT_ENTRY(Click_Shower),      EFFECT_ENTRY(Click_Painting),     EFFECT_ENTRY(Using_Painting),
        EFFECT_ENTRY(Using_Blusher),     EFFECT_ENTRY(UsingShadow_Stone),  EFFECT_ENTRY(Default_Oil),
        EFFECT_ENTRY(Click_Oil),         EFFECT_ENTRY(After_Oil),          EFFECT_ENTRY(UsingShadow_Oil),
        EFFECT_ENTRY(DefaultShadow_2),   EFFECT_ENTRY(UsingShadow_10_Ext), EFFECT_ENTRY(UsingShadow_10_MU),
        EFFECT_ENTRY(UsingShadow_6_Ext), EFFECT_ENTRY(AfterShadow_4_Ext),  EFFECT_ENTRY(DefaultNext_Ext),
        EFFECT_ENTRY(DefaultLipGross),   EFFECT_ENTRY(UsingLipGross),      EFFECT_ENTRY(UsingShadow_5_Lashes),
        EFFECT_ENTRY(AfterShadow_delay),
    };
    return unit;
}

// After_4 must stay a single entry although it is registered twice: a second one would make
// effects() 86 long and fail the count of 85.
inline const Catalogue& afterUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(After_4),
        EFFECT_ENTRY(After_1),
        EFFECT_ENTRY(After_2),
        EFFECT_ENTRY(After_3),
        EFFECT_ENTRY(After_5),
        EFFECT_ENTRY(After_6),
        EFFECT_ENTRY(After_RotateNegative45),
        EFFECT_ENTRY(AfterShadow_1),
        EFFECT_ENTRY(AfterShadow_2),
        EFFECT_ENTRY(AfterShadow_4),
        EFFECT_ENTRY(AfterNext),
        EFFECT_ENTRY(AfterShadow_5),
        EFFECT_ENTRY(After_ClipNail),
    };
    return unit;
}

// Before_3 and BeforeEffect_3 are separate names for separate classes, not a repeated entry.
inline const Catalogue& beforeUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(BeforeEffect_None), EFFECT_ENTRY(Before_1), EFFECT_ENTRY(Before_2),   EFFECT_ENTRY(BeforeEffect_3),
        EFFECT_ENTRY(Before_3),          EFFECT_ENTRY(Before_4), EFFECT_ENTRY(BeforeNext),
    };
    return unit;
}

// The gap after DefaultShadow_1 is no omission: DefaultShadow_2 stands in studioUnit().
inline const Catalogue& defaultUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(Default_1),       EFFECT_ENTRY(Default_2),       EFFECT_ENTRY(Default_3),
        EFFECT_ENTRY(Default_4),       EFFECT_ENTRY(DefaultShadow_1), EFFECT_ENTRY(DefaultShadow_3),
        EFFECT_ENTRY(DefaultShadow_4), EFFECT_ENTRY(DefaultShadow_6), EFFECT_ENTRY(DefaultShadow_7),
        EFFECT_ENTRY(DefaultNext),
    };
    return unit;
}

// The plain Using names end at 6, and a test expects Using_7 to be unknown to the registry. The
// variants with a suffix, such as UsingShadow_10_Ext, stand in studioUnit().
inline const Catalogue& usingClickUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(Click_1),
        EFFECT_ENTRY(Click_2),
        EFFECT_ENTRY(Click_3),
        EFFECT_ENTRY(Click_4),
        EFFECT_ENTRY(Using_1),
        EFFECT_ENTRY(Using_2),
        EFFECT_ENTRY(Using_3),
        EFFECT_ENTRY(Using_4),
        EFFECT_ENTRY(Using_5),
        EFFECT_ENTRY(Using_6),
        EFFECT_ENTRY(Using_RotateNegative45),
        EFFECT_ENTRY(UsingShadow_3),
        EFFECT_ENTRY(UsingShadow_4),
        EFFECT_ENTRY(UsingShadow_5),
        EFFECT_ENTRY(UsingShadow_6),
        EFFECT_ENTRY(UsingShadow_7),
        EFFECT_ENTRY(UsingShadow_8),
        EFFECT_ENTRY(UsingShadow_9),
        EFFECT_ENTRY(UsingShadow_10),
        EFFECT_ENTRY(UsingShadow_11),
        EFFECT_ENTRY(UsingShadow_12),
        EFFECT_ENTRY(ClickShadow_1),
        EFFECT_ENTRY(ClickShadow_2),
        EFFECT_ENTRY(ClickShadow_3),
        EFFECT_ENTRY(UsingShadow_13),
    };
    return unit;
}

// Completes the total: 25 + 13 + 7 + 10 + 25 + 5 = 85.
inline const Catalogue& nailUnit()
{
    static const Catalogue unit = {
        EFFECT_ENTRY(NailDefault_1), EFFECT_ENTRY(NailUse_1),    EFFECT_ENTRY(NailAfter_1),
        EFFECT_ENTRY(NailClick_1),   EFFECT_ENTRY(NailBefore_1),
    };
    return unit;
}

#undef EFFECT_ENTRY

// Units joined.
inline Catalogue joined(std::initializer_list<const Catalogue*> units)
{
    // Keeps the order of the arguments and does not remove duplicates, so a repeated name shows up
    // in the size. The pointers must not be null.
    Catalogue all;
    for (const Catalogue* unit : units) all.insert(all.end(), unit->begin(), unit->end());
    return all;
}

} // namespace effect_test
