/*
 * Turns base64 text into the bytes of a picture file. decode() undoes the base64, then looks at
 * the first two bytes: gzip and zlib streams go on through inflate(), anything else is returned as
 * it is. An empty result from decode() means failure.
 */
#include "engine/particles/ParticleImageData.h"

#include <zlib.h>

namespace engine {

namespace {

// The 6-bit value of a base64 digit, or -1 for any other character, '=' included; the caller
// handles padding before asking.
int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isGzip(const std::vector<uint8_t>& b)
{
    return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b;
}

// A zlib header: compression method 8 and a check value making the first two bytes a multiple of 31.
bool isZlib(const std::vector<uint8_t>& b)
{
    return b.size() >= 2 && (b[0] & 0x0f) == 8 && ((b[0] << 8) | b[1]) % 31 == 0;
}

} // namespace

bool ParticleImageData::decodeBase64(const std::string& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (unsigned char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        // Nothing but padding and whitespace may follow the padding.
        if (v < 0 || padding) return false;
        // Four digits of 6 bits make 24 bits, or three bytes: "TWFu" has the values 19, 22, 5 and
        // 46, which join to 0x4D616E, "Man".
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            bytes.push_back(static_cast<uint8_t>(bits >> 16));
            bytes.push_back(static_cast<uint8_t>(bits >> 8));
            bytes.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A group of 2 or 3 characters carries 1 or 2 bytes; a lone character carries none.
    if (count == 1) return false;
    // Two digits hold 12 bits, of which the low 4 are filler: "QQ" gives 1040, and 1040 >> 4 is
    // 65, "A". Three digits hold 18 bits with 2 of filler.
    if (count == 2) bytes.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        bytes.push_back(static_cast<uint8_t>(bits >> 10));
        bytes.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return true;
}

bool ParticleImageData::inflate(const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    z_stream stream{};
    // 15 + 32: the largest window, with zlib telling gzip and zlib headers apart itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        // The leading :: selects zlib's function; without it the name would mean this class's own
        // method.
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t produced = sizeof(chunk) - stream.avail_out;
        // Checked before the append, so the output never grows past the limit, whatever size the
        // stream unpacks to.
        if (bytes.size() + produced > kMaxDecodedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + produced);
        // No progress with input left means a truncated stream.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            status = Z_DATA_ERROR;
            break;
        }
    }
    // The loop is left by break and not by return, so zlib's state is freed on success and failure
    // alike.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        bytes.clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> ParticleImageData::decode(const std::string& text, std::string* error)
{
    std::vector<uint8_t> raw;
    // Empty or all-whitespace text decodes without an error but yields no bytes, so it is refused
    // here too.
    if (!decodeBase64(text, raw) || raw.empty()) {
        if (error) *error = "not base64 text";
        return {};
    }
    if (!isGzip(raw) && !isZlib(raw)) return raw;
    std::vector<uint8_t> inflated;
    if (!inflate(raw.data(), raw.size(), inflated)) {
        if (error) *error = "the compressed picture does not inflate";
        return {};
    }
    return inflated;
}

} // namespace engine
