#pragma once
// A blend function: the source and destination factors glBlendFunc gets, named by the constants below.
//
// Alpha rule of the engine: colours on screen and in textures are premultiplied. Textures made from
// decoded pictures (straight alpha) are premultiplied on upload, vertex colours are premultiplied by
// the node's opacity, and the default blend of every drawing node is ALPHA_PREMULTIPLIED.

namespace engine {

struct BlendFunc {
    // The blend factors (the renderer checks each against GL's own value).
    static constexpr unsigned int kZero = 0x0000;
    static constexpr unsigned int kOne = 0x0001;
    static constexpr unsigned int kSrcColor = 0x0300;
    static constexpr unsigned int kOneMinusSrcColor = 0x0301;
    static constexpr unsigned int kSrcAlpha = 0x0302;
    static constexpr unsigned int kOneMinusSrcAlpha = 0x0303;
    static constexpr unsigned int kDstAlpha = 0x0304;
    static constexpr unsigned int kOneMinusDstAlpha = 0x0305;
    static constexpr unsigned int kDstColor = 0x0306;
    static constexpr unsigned int kOneMinusDstColor = 0x0307;

    unsigned int src = kOne;
    unsigned int dst = kOneMinusSrcAlpha;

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
