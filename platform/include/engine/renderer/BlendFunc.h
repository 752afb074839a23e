#pragma once
// A blend function: the source and destination factors glBlendFunc gets (GL enum values).
//
// Alpha rule of the engine: colours on screen and in textures are premultiplied. Textures made from
// decoded pictures (straight alpha) are premultiplied on upload, vertex colours are premultiplied by
// the node's opacity, and the default blend of every drawing node is ALPHA_PREMULTIPLIED.

namespace engine {

struct BlendFunc {
    unsigned int src = 1; // GL_ONE
    unsigned int dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // ONE, ZERO: blending off, the source replaces what is there.
    static const BlendFunc DISABLE;
    // ONE, ONE_MINUS_SRC_ALPHA: source-over for premultiplied colours (the default).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // SRC_ALPHA, ONE_MINUS_SRC_ALPHA: source-over for straight-alpha colours.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // SRC_ALPHA, ONE: adds the source on top (glows, particles).
    static const BlendFunc ADDITIVE;
};

} // namespace engine
