#pragma once
// Fragment shaders of the smear canvases. Each pairs with the engine's standard vertex shader (it reads
// "v_fragmentColor" and "v_texCoord", the brush texture coordinate from the top-left) and is run for every
// pixel of the brush sprite stamped into a canvas.
//
// Pictures are sampled in pixel coordinates from their top-left corner: "v_texCoord_target" is where the
// brush's top-left corner lies in the target, so a brush pixel reads the target pixel under it. Colour
// uniforms ("v_color_target", "v_color_segment") are straight colours 0-1; the canvas holds premultiplied
// ones, so the shaders premultiply a colour target before writing it.

// The plain canvas: reveals the target picture (or paints the target colour), or erases.
extern const char* const smearPositonTextureColor_frag;
// The stencil canvases: as the plain canvas, only where the stencil's alpha passes the threshold. The
// bone canvas and the free canvas share the text.
extern const char* const SmearClippingBonePositonTextureColor_frag;
extern const char* const SmearClippingPositonTextureColor_frag;
// The segment canvas: paints only where the segment map has the chosen colour.
extern const char* const SmearSegmentPositonTextureColor_frag;
