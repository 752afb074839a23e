// The studios' logics' registration unit: every class under its own name, in this order, at library load.

#include "Component/effect/LogicEyeMask_1.h"
#include "Component/effect/StudioFoamLogics.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/effect/StudioZoneLogics.h"

// Each line pairs with the DECLARE_RUNTIME_CLASS in the class's header, and the constructors seen
// there are protected, so other code cannot simply construct a logic itself. A new logic needs
// both macros, and its header included above; the name given here must match the class exactly.
IMPLEMENT_RUNTIME_CLASS(MyLogic_1)
IMPLEMENT_RUNTIME_CLASS(MyLogic_5)
IMPLEMENT_RUNTIME_CLASS(MyLogic_2)
IMPLEMENT_RUNTIME_CLASS(MyLogic_3)
IMPLEMENT_RUNTIME_CLASS(MyLogic_4)
IMPLEMENT_RUNTIME_CLASS(Logic_10_Type)
IMPLEMENT_RUNTIME_CLASS(MyLogic_6)
IMPLEMENT_RUNTIME_CLASS(MyLogic_4_s)
IMPLEMENT_RUNTIME_CLASS(MyLogic_4_s_alpha)
IMPLEMENT_RUNTIME_CLASS(MyLogic_e1)
IMPLEMENT_RUNTIME_CLASS(MyLogic_e4)
IMPLEMENT_RUNTIME_CLASS(MyLogic_e6)
IMPLEMENT_RUNTIME_CLASS(MyLogic_e8)
IMPLEMENT_RUNTIME_CLASS(MyLogic_11)
IMPLEMENT_RUNTIME_CLASS(Logic_5_Ext)
IMPLEMENT_RUNTIME_CLASS(Logic_6_Ext)
IMPLEMENT_RUNTIME_CLASS(Logic_11_Remover)
IMPLEMENT_RUNTIME_CLASS(LogicEyeMask_1)
IMPLEMENT_RUNTIME_CLASS(Logic_Blink_Eye)
