#pragma once
// Text helpers of the candy level table: trimming and cutting a cell at its delimiter.

#include <string>
#include <vector>

class GameUtils {
public:
    // Removes white space (isspace) from both ends of the text, in place; returns a copy of the result.
    static std::string trim(std::string& text);
    // Trims the text in place, appends the delimiter to it and returns the pieces between delimiters,
    // neither trimmed nor dropped when empty (an empty text is one empty piece). An empty delimiter is
    // logged and gives the trimmed text as the one piece.
    static std::vector<std::string> split(std::string& text, const std::string& delimiter);
};
