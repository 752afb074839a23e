/*
 * Holds the fragment shader texts of the canvases, built on one shared block of uniforms. Each
 * text drops pixels the brush does not cover, finds the target texel or flat colour under the
 * rest, and writes a premultiplied colour for the blend to combine with the canvas. The clipping
 * text adds a stencil test and the segment text a colour match. The uniform names are the contract
 * with the C++ code that binds them.
 */
#include "Component/smearnode/support/SmearShaders.h"

namespace {

// Brush alpha test, then the colour a stamp reveals (premultiplied): the target texel under the brush
// pixel, or the target colour. Uniforms never bound read 0.
#define SMEAR_COMMON_UNIFORMS                                                     \
    "precision highp float;\n"                                                    \
    "varying vec4 v_fragmentColor;\n"                                             \
    "varying vec2 v_texCoord;\n"                                                  \
    "uniform sampler2D s_texture_paint;\n"                                        \
    "uniform vec2 v_texSize_paint;\n"                                             \
    "uniform sampler2D s_texture_target;\n"                                       \
    "uniform vec2 v_texSize_target;\n"                                            \
    "uniform vec2 v_texCoord_target;\n"                                           \
    "uniform float f_alpha_value_paint;\n"                                        \
    "uniform float f_alpha_value_target;\n"                                       \
    "uniform int b_solid_enable;\n"                                               \
    "uniform float f_solid_rate;\n"                                               \
    "uniform int b_paint_anti_aliasing;\n"                                        \
    "uniform vec4 v_color_target;\n"                                              \
    "uniform int b_color_enable;\n"                                               \
    "vec4 premultipliedTargetColor()\n"                                           \
    "{\n"                                                                         \
    "    return vec4(v_color_target.rgb * v_color_target.a, v_color_target.a);\n" \
    "}\n"

// Keeps a pixel by the stencil's alpha s. With a threshold of 0.5, s = 0.8 passes normally and is
// dropped when inverted, while s = 0.5 does the opposite. With no stencil picture s is 0, so at
// thresholds of 0 or more the normal mode stamps nothing and the inverted mode stamps everywhere.
// The test comes before the choice between painting and erasing, so it limits both.
const char* const kClippingText = SMEAR_COMMON_UNIFORMS R"(
uniform int b_stencil_inverted;
uniform sampler2D s_texture_stencil;
uniform vec2 v_texSize_stencil;
uniform vec2 v_texCoord_stencil;
uniform float f_alpha_threshold;
void main()
{
    vec4 brush = texture2D(s_texture_paint, v_texCoord);
    if (brush.a <= f_alpha_value_paint) discard;
    vec4 color = premultipliedTargetColor();
    if (b_color_enable == 0) {
        color = texture2D(s_texture_target, (v_texCoord_target + v_texCoord * v_texSize_paint) / v_texSize_target);
        if (color.a < f_alpha_value_target) discard;
    }
    // Without a stencil picture (no size bound) the stencil is fully transparent.
    float s = 0.0;
    if (v_texSize_stencil.x > 0.0 && v_texSize_stencil.y > 0.0)
        s = texture2D(s_texture_stencil, (v_texCoord_stencil + v_texCoord * v_texSize_paint) / v_texSize_stencil).a;
    if (b_stencil_inverted == 0 && s <= f_alpha_threshold) discard;
    if (b_stencil_inverted == 1 && s > f_alpha_threshold) discard;
    vec4 result = color;
    if (b_paint_anti_aliasing == 1) result *= brush.a;
    result *= v_fragmentColor;
    gl_FragColor = b_solid_enable != 0 ? result : vec4(0.0, 0.0, 0.0, f_solid_rate);
}
)";

} // namespace

// The target lookup turns a brush coordinate into target pixels, then into 0-1. With the brush
// corner at (10, 20), a 32 x 32 brush and a 128 x 128 target, the brush's middle reads pixel (26,
// 36), or about (0.203, 0.281). When erasing, an f_solid_rate of 0.25 leaves a quarter of what is
// there; brush alpha does not soften this, but both alpha tests still decide which pixels are
// touched.
const char* const smearPositonTextureColor_frag = SMEAR_COMMON_UNIFORMS R"(
void main()
{
    vec4 brush = texture2D(s_texture_paint, v_texCoord);
    if (brush.a <= f_alpha_value_paint) discard;
    vec4 color = premultipliedTargetColor();
    if (b_color_enable == 0) {
        color = texture2D(s_texture_target, (v_texCoord_target + v_texCoord * v_texSize_paint) / v_texSize_target);
        if (color.a < f_alpha_value_target) discard;
    }
    vec4 result = v_fragmentColor * color;
    if (b_paint_anti_aliasing == 1) result *= brush.a;
    // Erasing: the blend (ZERO, SRC_ALPHA) scales what is there by this alpha.
    gl_FragColor = b_solid_enable != 0 ? result : vec4(0.0, 0.0, 0.0, f_solid_rate);
}
)";

// Both names point to the same text, so a change to it affects both kinds of canvas.
const char* const SmearClippingBonePositonTextureColor_frag = kClippingText;
const char* const SmearClippingPositonTextureColor_frag = kClippingText;

// The alpha of v_color_segment is not read: a chosen rgb of (1, 0, 0) matches an opaque red texel
// and also (0.5, 0, 0, 0.5). At full alpha a difference of one level, 1/255 or about 0.003922, is
// just over the tolerance, so regions one level apart stay separate. The zero alpha test is needed
// because a fully transparent texel compares equal to every chosen colour. The erase uniforms and
// the target alpha threshold play no part here.
const char* const SmearSegmentPositonTextureColor_frag = SMEAR_COMMON_UNIFORMS R"(
uniform sampler2D s_texture_segment;
uniform vec2 v_texSize_segment;
uniform vec4 v_color_segment;
void main()
{
    vec4 brush = texture2D(s_texture_paint, v_texCoord);
    if (brush.a <= f_alpha_value_paint) discard;
    // The segment map lies over the target, pixel for pixel.
    vec2 pixel = v_texCoord_target + v_texCoord * v_texSize_paint;
    // Without a segment map (no size bound) there is no region to paint.
    vec4 seg = vec4(0.0);
    if (v_texSize_segment.x > 0.0 && v_texSize_segment.y > 0.0) seg = texture2D(s_texture_segment, pixel / v_texSize_segment);
    // Texels are premultiplied: compare with the chosen colour at the texel's alpha (half a level of
    // rounding either way stays inside the tolerance).
    vec3 off = abs(seg.rgb - v_color_segment.rgb * seg.a);
    if (off.r > 0.00392 || off.g > 0.00392 || off.b > 0.00392) discard;
    if (seg.a == 0.0) discard;
    vec4 color = premultipliedTargetColor();
    if (b_color_enable == 0) color = clamp(texture2D(s_texture_target, pixel / v_texSize_target), 0.0, 1.0);
    vec4 result = color;
    if (b_paint_anti_aliasing == 1) result *= brush.a;
    result *= seg.a;
    gl_FragColor = result * v_fragmentColor;
}
)";
