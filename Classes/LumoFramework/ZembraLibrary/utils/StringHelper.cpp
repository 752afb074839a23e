/*
 * Cuts text into pieces appended to the caller's list. The splitWithForm overloads locate the
 * marks, check the group between them and hand its inside to split, so nothing is appended before
 * the checks have passed.
 */
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"

void StringHelper::split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
{
    // An empty separator would never advance: take the text whole.
    if (separator.empty()) {
        pieces.push_back(text);
        return;
    }
    size_t start = 0;
    while (true) {
        size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, found - start));
        // Skips the whole separator, however long; when that reaches the end of the text, the next
        // search fails and adds the empty last piece.
        start = found + separator.size();
    }
}

bool StringHelper::splitWithForm(const std::string& text, std::vector<std::string>& parts)
{
    return splitWithForm(text, "{", "}", parts);
}

bool StringHelper::splitWithForm(const std::string& text, const std::string& opening, const std::string& closing,
                                 std::vector<std::string>& parts)
{
    if (text.empty() || opening.empty() || closing.empty()) return false;
    size_t open = text.find(opening);
    size_t close = text.find(closing);
    if (open == std::string::npos || close == std::string::npos || open > close) return false;

    size_t innerStart = open + opening.size();
    // Marks that overlap, as "ab" and "b" do in "ab", would make the unsigned length below wrap
    // around.
    if (close < innerStart) return false;
    std::string inner = text.substr(innerStart, close - innerStart);
    if (inner.empty() || inner.find(opening) != std::string::npos || inner.find(closing) != std::string::npos) {
        return false;
    }
    split(inner, ",", parts);
    return true;
}
