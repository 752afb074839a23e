/*
 * Builds three fixed lists that pair a logic's name with the type expected under that name. One
 * macro makes both halves of an entry from a single identifier, so the text and the type cannot
 * drift apart. Each list is built once, on the first call of its function, and handed out by const
 * reference. The macro is undefined at the end so that it does not leak into the files that
 * include this header.
 */
#pragma once
// The 46 logic names of the catalogue by registration unit, in registration order, each with the class
// it must create.

#include "Classes/Component/runtimeLibs/tool_effect/EffectCatalogue.h"
#include "Component/effect/LogicEyeMask_1.h"
#include "Component/effect/NailPaintingLogics.h"
#include "Component/effect/StudioFoamLogics.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/effect/StudioZoneLogics.h"
#include "Component/runtimeLibs/tool_effect/BoneSetLogics.h"
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"
#include "Component/runtimeLibs/tool_effect/NailCareLogics.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/runtimeLibs/tool_effect/ScribbleLogics.h"
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"
#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"

namespace effect_test {

// #Name turns the identifier into the text and typeid gives its type_info, which lives until the
// program ends, so keeping its address is fine. typeid needs the complete class, so a new entry
// also needs its header included above.
#define LOGIC_ENTRY(Name)    \
    CatalogueEntry           \
    {                        \
#Name, &typeid(Name) \
    }

inline const Catalogue& studioLogicUnit()
{
    // 19 entries. Case matters in these names: Logic_5_Ext here and Logic_5_ext in the generic
    // list are separate entries.
    static const Catalogue unit = {
        LOGIC_ENTRY(MyLogic_1),       LOGIC_ENTRY(MyLogic_5),        LOGIC_ENTRY(MyLogic_2),
        LOGIC_ENTRY(MyLogic_3),       LOGIC_ENTRY(MyLogic_4),        LOGIC_ENTRY(Logic_10_Type),
        LOGIC_ENTRY(MyLogic_6),       LOGIC_ENTRY(MyLogic_4_s),      LOGIC_ENTRY(MyLogic_4_s_alpha),
        LOGIC_ENTRY(MyLogic_e1),      LOGIC_ENTRY(MyLogic_e4),       LOGIC_ENTRY(MyLogic_e6),
        LOGIC_ENTRY(MyLogic_e8),      LOGIC_ENTRY(MyLogic_11),       LOGIC_ENTRY(Logic_5_Ext),
        LOGIC_ENTRY(Logic_6_Ext),     LOGIC_ENTRY(Logic_11_Remover), LOGIC_ENTRY(LogicEyeMask_1),
        LOGIC_ENTRY(Logic_Blink_Eye),
    };
    return unit;
}

inline const Catalogue& genericLogicUnit()
{
    // 24 entries, which with the 19 above and the 3 below make 46. The order is not numerical
    // (Logic_9 follows Logic_1, Logic_12 comes before Logic_11), so do not sort it.
    static const Catalogue unit = {
        LOGIC_ENTRY(Logic_1),          LOGIC_ENTRY(Logic_9),
        LOGIC_ENTRY(Logic_2),          LOGIC_ENTRY(Logic_3),
        LOGIC_ENTRY(Logic_4),          LOGIC_ENTRY(OperateLogic_rect),
        LOGIC_ENTRY(Logic_5),          LOGIC_ENTRY(Logic_6),
        LOGIC_ENTRY(Logic_7),          LOGIC_ENTRY(Logic_8),
        LOGIC_ENTRY(Logic_MakeUp),     LOGIC_ENTRY(Logic_10),
        LOGIC_ENTRY(Logic_12),         LOGIC_ENTRY(Logic_11),
        LOGIC_ENTRY(Logic_1_ext),      LOGIC_ENTRY(Logic_2_ext),
        LOGIC_ENTRY(Logic_5_ext),      LOGIC_ENTRY(Logic_CalcDistance),
        LOGIC_ENTRY(Logic_Eraser),     LOGIC_ENTRY(Logic_VerticallyErase),
        LOGIC_ENTRY(Logic_SmearBones), LOGIC_ENTRY(Logic_SmearClippingBone),
        LOGIC_ENTRY(Logic_ClipNail),   LOGIC_ENTRY(Logic_BuffingNail),
    };
    return unit;
}

inline const Catalogue& nailLogicUnit()
{
    static const Catalogue unit = {
        LOGIC_ENTRY(NailLogic_1),
        LOGIC_ENTRY(NailRemoverLogic_1),
        LOGIC_ENTRY(NailsRemoverLogic),
    };
    return unit;
}

#undef LOGIC_ENTRY

} // namespace effect_test
