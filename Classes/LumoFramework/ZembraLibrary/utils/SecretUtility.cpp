/*
 * Reads a whole file into memory and XORs its bytes with the repeating key; the file on disk is
 * not touched.
 */
#include "LumoFramework/ZembraLibrary/utils/SecretUtility.h"

#include "engine/files/FileUtils.h"

namespace {

#ifdef SALON_SCRAMBLE_KEY
const int kScrambleKey[5] = {SALON_SCRAMBLE_KEY};
#else
const int kScrambleKey[5] = {0, 0, 0, 0, 0};
#endif

} // namespace

std::vector<uint8_t> SecretUtility::encryptFile(const std::string& path)
{
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The key repeats through i % 5: byte 7 takes entry 2.
        bytes[i] ^= static_cast<uint8_t>(kScrambleKey[i % 5] & 0xFF);
    }
    return bytes;
}

std::vector<uint8_t> SecretUtility::decryptFile(const std::string& path)
{
    return encryptFile(path);
}
