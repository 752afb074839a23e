/*
 * Trims text and cuts it into pieces, changing the caller's string both times. The delimiter split
 * adds closes the last piece, so one loop finds them all: "a,b" becomes "a,b," and gives "a" and
 * "b".
 */
#include "Component/helper/GameUtils.h"

#include <cctype>

#include "engine/base/Log.h"

std::string GameUtils::trim(std::string& text)
{
    // isspace is undefined for negative values, hence the cast of a possibly signed char.
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && isBlank(text[begin])) ++begin;
    text = text.substr(begin, end - begin);
    return text;
}

std::vector<std::string> GameUtils::split(std::string& text, const std::string& delimiter)
{
    trim(text);
    if (delimiter.empty()) {
        // An empty delimiter would be found at the same place forever.
        engine::log("GameUtils::split: empty delimiter");
        return {text};
    }
    text += delimiter;
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + delimiter.size();
    }
    return pieces;
}
