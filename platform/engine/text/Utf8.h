#pragma once
// UTF-8 to code points for the text layouts.

#include <string>

namespace engine {

// The code points of a UTF-8 string; a malformed or overlong sequence, a surrogate or a value past
// U+10FFFF becomes one U+FFFD per bad byte, so broken text still shows where it is broken.
std::u32string utf8ToUtf32(const std::string& text);

} // namespace engine
