// The generic logics' registration unit: every class under its own name, in this order, at library load.

#include "Component/runtimeLibs/tool_effect/BoneSetLogics.h"
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"
#include "Component/runtimeLibs/tool_effect/NailCareLogics.h"
#include "Component/runtimeLibs/tool_effect/PictureIndexLogics.h"
#include "Component/runtimeLibs/tool_effect/ScribbleLogics.h"
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"
#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"

// Each line here completes a class whose body carries DECLARE_RUNTIME_CLASS, as the six classes of
// FoamLogics.h do. The included headers supply those class definitions, so a further logic needs
// both its header above and its own line in this list. The macro receives the bare class name, so
// renaming a class also changes the name it is registered under, and whatever looks it up by name
// must follow.
IMPLEMENT_RUNTIME_CLASS(Logic_1)
IMPLEMENT_RUNTIME_CLASS(Logic_9)
IMPLEMENT_RUNTIME_CLASS(Logic_2)
IMPLEMENT_RUNTIME_CLASS(Logic_3)
IMPLEMENT_RUNTIME_CLASS(Logic_4)
IMPLEMENT_RUNTIME_CLASS(OperateLogic_rect)
IMPLEMENT_RUNTIME_CLASS(Logic_5)
IMPLEMENT_RUNTIME_CLASS(Logic_6)
IMPLEMENT_RUNTIME_CLASS(Logic_7)
IMPLEMENT_RUNTIME_CLASS(Logic_8)
IMPLEMENT_RUNTIME_CLASS(Logic_MakeUp)
IMPLEMENT_RUNTIME_CLASS(Logic_10)
IMPLEMENT_RUNTIME_CLASS(Logic_12)
IMPLEMENT_RUNTIME_CLASS(Logic_11)
IMPLEMENT_RUNTIME_CLASS(Logic_1_ext)
IMPLEMENT_RUNTIME_CLASS(Logic_2_ext)
IMPLEMENT_RUNTIME_CLASS(Logic_5_ext)
IMPLEMENT_RUNTIME_CLASS(Logic_CalcDistance)
IMPLEMENT_RUNTIME_CLASS(Logic_Eraser)
IMPLEMENT_RUNTIME_CLASS(Logic_VerticallyErase)
IMPLEMENT_RUNTIME_CLASS(Logic_SmearBones)
IMPLEMENT_RUNTIME_CLASS(Logic_SmearClippingBone)
IMPLEMENT_RUNTIME_CLASS(Logic_ClipNail)
IMPLEMENT_RUNTIME_CLASS(Logic_BuffingNail)
