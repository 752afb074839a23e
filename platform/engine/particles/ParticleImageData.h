#pragma once
// The picture a particle property list may carry inside itself ("textureImageData"): base64 text of
// the picture file's bytes, usually gzip'd (zlib streams and plain bytes are accepted too).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ParticleImageData {
public:
    // Inflated pictures larger than this are refused: it bounds a hostile file's claim on memory.
    static constexpr size_t kMaxDecodedBytes = 64u << 20;

    // The picture file's bytes, or empty (the reason in error when given) for text that is not
    // base64 or a compressed stream that does not inflate. Whitespace in the text is skipped.
    static std::vector<uint8_t> decode(const std::string& text, std::string* error = nullptr);

    // The bytes of base64 text (padding optional, whitespace skipped); false for other characters.
    static bool decodeBase64(const std::string& text, std::vector<uint8_t>& bytes);
    // Inflates a gzip or zlib stream; false when it is broken or inflates beyond kMaxDecodedBytes.
    static bool inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& bytes);
};

} // namespace engine
