// The nail logics' registration unit: every class under its own name, in this order, at library load.

#include "Component/effect/NailPaintingLogics.h"

IMPLEMENT_RUNTIME_CLASS(NailLogic_1)
IMPLEMENT_RUNTIME_CLASS(NailRemoverLogic_1)
IMPLEMENT_RUNTIME_CLASS(NailsRemoverLogic)
