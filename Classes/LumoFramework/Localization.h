#pragma once
// The game's language ("zh" or "en", kept in the setting "languageCode"), the resource search paths
// built from the display quality and the language, and the strings table "configs/strings.csv".
//
// Language-specific pictures and layouts are found by putting the language's folder ahead of the
// common one: res-normal-<code>, res-normal, fonts (HD: res-hd-<code>, res-hd, res-normal-<code>,
// res-normal, fonts).

#include <string>
#include <unordered_map>
#include <vector>

#include "LumoFramework/LanguageStruct.h"
#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

namespace lumoFramework {

class Localization : public SingleTon<Localization> {
public:
    ~Localization() override;

    // Chooses the language (the system's, "en" unless it is "zh", on first launch) and sets the
    // engine's search paths to the base search paths.
    void initSearchPath();
    // Appends every base search path + every sub-directory ("/csbFile"...), in that nesting order.
    void setSearchPaths(const std::vector<std::string>& subDirectories);
    // Empties the engine's search paths and builds the base ones again from "res".
    void clearSearchPath();
    // Reads the strings table again; the first row of an id wins.
    void loadResouce();
    // The text in the current language ("" when the id is missing, logged), and hands that
    // language's UI font to GameData.
    const std::string& getString(int id);
    bool isChinese();

private:
    friend class SingleTon<Localization>;
    Localization();

    std::string m_sSearchPath;
    std::string m_sDefaultPath;
    std::vector<std::string> m_vBaseSearchPaths;
    std::unordered_map<int, LanguageStruct> m_mStrings;
};

} // namespace lumoFramework
