/*
 * Defines the shared blend presets as pairs of source and destination factors, and stops the build
 * if the class's own constants differ from OpenGL ES's.
 */
#include "engine/renderer/BlendFunc.h"

#include <GLES2/gl2.h>

namespace engine {

static_assert(BlendFunc::kZero == GL_ZERO && BlendFunc::kOne == GL_ONE);
static_assert(BlendFunc::kSrcColor == GL_SRC_COLOR && BlendFunc::kOneMinusSrcColor == GL_ONE_MINUS_SRC_COLOR);
static_assert(BlendFunc::kSrcAlpha == GL_SRC_ALPHA && BlendFunc::kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA);
static_assert(BlendFunc::kDstAlpha == GL_DST_ALPHA && BlendFunc::kOneMinusDstAlpha == GL_ONE_MINUS_DST_ALPHA);
static_assert(BlendFunc::kDstColor == GL_DST_COLOR && BlendFunc::kOneMinusDstColor == GL_ONE_MINUS_DST_COLOR);

const BlendFunc BlendFunc::DISABLE = {GL_ONE, GL_ZERO};
// Colours here already contain their alpha, so the source factor is one; the next preset
// multiplies by alpha while blending.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE = {GL_SRC_ALPHA, GL_ONE};

} // namespace engine
