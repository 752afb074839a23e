#pragma once
// A reversible byte scramble for files: each byte XORed with a five-entry key, so scrambling twice
// gives the plain bytes back. An obfuscation, not encryption.
//
// The key is a setting of the build: SALON_SCRAMBLE_KEY as five comma-separated byte values
// (e.g. -DSALON_SCRAMBLE_KEY=0x1f,0x2e,0x3d,0x4c,0x5b). A build that sets none uses all zeros,
// which leaves files as they are; no table of this game is scrambled.

#include <cstdint>
#include <string>
#include <vector>

class SecretUtility {
public:
    // The file found through the search paths, scrambled (or unscrambled); empty when unreadable.
    static std::vector<uint8_t> encryptFile(const std::string& path);
    // The same as encryptFile: the scramble is its own inverse.
    static std::vector<uint8_t> decryptFile(const std::string& path);
};
