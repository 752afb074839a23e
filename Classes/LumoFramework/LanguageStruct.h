#pragma once
// One row of the strings table: the text in both languages.

#include <string>
#include <utility>

namespace lumoFramework {

struct LanguageStruct {
    LanguageStruct() = default;
    LanguageStruct(std::string chinese, std::string english)
        : m_sChinese(std::move(chinese)), m_sEnglish(std::move(english))
    {}

    std::string m_sChinese;
    std::string m_sEnglish;
};

} // namespace lumoFramework
