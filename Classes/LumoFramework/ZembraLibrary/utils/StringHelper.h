#pragma once
// Splitting configuration values into parts: plain separators, and the comma-separated parts of
// a bracketed group such as "{12,34}".

#include <string>
#include <vector>

class StringHelper {
public:
    // Appends the pieces between separators (the list is not cleared): "a,,b," gives a, "", b, "";
    // an empty text gives one empty piece; an empty separator gives the whole text as one piece.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& pieces);
    // splitWithForm with "{" and "}".
    static bool splitWithForm(const std::string& text, std::vector<std::string>& parts);
    // Appends the comma-separated parts of the first group and returns true; false (nothing appended)
    // for an empty text, a missing or misplaced mark, an empty group or a mark inside the group.
    static bool splitWithForm(const std::string& text, const std::string& opening, const std::string& closing,
                              std::vector<std::string>& parts);
};
