#include "LumoFramework/ScreenGlobals.h"

namespace lumoFramework {

engine::Size DESIGN_SIZE;
engine::Size SCREEN_SIZE;
engine::Size DESIGN_OFFSET;
float DESIGN_SCALE = 0.0f;
float BAC_SCALE = 0.0f;
int RESOLUTION_TYPE = 0;
bool IPHONE_X = false;

} // namespace lumoFramework
