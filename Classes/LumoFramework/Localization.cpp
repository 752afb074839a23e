/*
 * Turns the stored or system language and the frame size into an ordered list of resource folders,
 * loads the texts of both languages into a table by id, and serves them. The constructor sets the
 * paths before it reads the table, and it needs the GL view and RESOLUTION_TYPE to be settled
 * already, since the HD choice rests on them. The language is kept in the settings store and read
 * again on each lookup, so a changed setting shows in the texts at once, while the folders wait
 * for clearSearchPath.
 */
#include "LumoFramework/Localization.h"

#include <climits>
#include <cstdlib>

#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "depends/component/data/GameData.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"

namespace lumoFramework {

namespace {

const char* kLanguageCodeKey = "languageCode";
const char* kStringsFile = "configs/strings.csv";
const char* kChineseFont = "assets_ld/xiaoxin.ttf";
const char* kEnglishFont = "assets_ld/SF_Wonder_Comic_Bold.ttf";
// Frames this large count as HD when the launch chose the HD resolution type.
const float kHDFrameSide = 2048.0f;

// The decimal value of the text's leading digits, 0 when there are none; out-of-range values are
// held at the ends of int rather than wrapped.
int parseId(const char* text)
{
    long value = std::strtol(text, nullptr, 10);
    // Matters where long is wider than a 32-bit int: there a plain cast would turn the text
    // "4294967297" into id 1.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string systemLanguageCode()
{
    engine::Application* application = engine::Application::getInstance();
    // Without an application object the empty code makes initSearchPath choose "en".
    return application ? application->getCurrentLanguageCode() : std::string();
}

} // namespace

Localization::Localization() : m_sSearchPath("res"), m_sDefaultPath("res-normal")
{
    m_mStrings.max_load_factor(1.0f);
    initSearchPath();
    loadResouce();
}

Localization::~Localization() = default;

// Appends to m_sSearchPath and m_vBaseSearchPaths in place, so both must be in their starting
// state. A second call on its own would build "res-normal-en-normal-en" from "res-normal-en";
// clearSearchPath resets them first.
void Localization::initSearchPath()
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    std::string code = settings->getStringForKey(kLanguageCodeKey, "");
    bool known = code == "en" || code == "zh";
    if (code.empty()) {
        code = systemLanguageCode();
        if (code != "en" && code != "zh") code = "en";
    } else if (!known) {
        // A damaged or edited settings file: any other code would blank every text and would name a
        // folder of the search paths.
        engine::log("Localization: the stored language \"%s\" is neither \"en\" nor \"zh\"; reading \"en\"",
                    code.c_str());
        code = "en";
    }
    // A valid stored code is left alone and a chosen one is written back, because getString and
    // isChinese read the setting, not a member.
    if (!known) {
        settings->setStringForKey(kLanguageCodeKey, code);
        settings->flush();
    }
    engine::log("Localization::_initSearchPath() pLanuageCode =  %s", code.c_str());

    engine::Size frame;
    // With no view the frame stays zero by zero, which selects the normal folders.
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) frame = view->getFrameSize();
    bool hd = (frame.width >= kHDFrameSide || frame.height >= kHDFrameSide) && RESOLUTION_TYPE == 1;

    std::string hdDefaultPath;
    std::string normalLanguagePath;
    if (hd) {
        m_sSearchPath += "-hd";
        hdDefaultPath = m_sSearchPath;
        normalLanguagePath = m_sDefaultPath;
    } else {
        m_sSearchPath += "-normal";
    }
    if (!code.empty()) {
        m_sSearchPath += "-" + code;
        m_vBaseSearchPaths.push_back(m_sSearchPath);
    }
    if (!normalLanguagePath.empty()) normalLanguagePath += "-" + code;
    engine::log("Localization::_initSearchPath() searchPath =  %s", m_sSearchPath.c_str());
    if (!hdDefaultPath.empty()) {
        engine::log("Localization::_initSearchPath() hdDefaultLanuagePath = %s", hdDefaultPath.c_str());
        m_vBaseSearchPaths.push_back(hdDefaultPath);
    }
    if (!normalLanguagePath.empty()) {
        engine::log("Localization::_initSearchPath() normalSpecialLanguagePath = %s", normalLanguagePath.c_str());
        m_vBaseSearchPaths.push_back(normalLanguagePath);
    }
    engine::log("Localization::_initSearchPath() m_sDefaultPath = %s", m_sDefaultPath.c_str());
    m_vBaseSearchPaths.push_back(m_sDefaultPath);
    m_vBaseSearchPaths.push_back("fonts");
    engine::FileUtils::getInstance()->setSearchPaths(m_vBaseSearchPaths);
}

void Localization::setSearchPaths(const std::vector<std::string>& subDirectories)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& base : m_vBaseSearchPaths) {
        for (const std::string& subDirectory : subDirectories) {
            // The parts are joined as they are, so a sub-directory brings its own slash:
            // "res-normal-en" and "/csbFile" give "res-normal-en/csbFile". These paths go to the
            // engine alone, not to m_vBaseSearchPaths, so they have to be given again after
            // clearSearchPath.
            std::string path = base + subDirectory;
            engine::log("Localization::_initSearchPath() paths = %s", path.c_str());
            files->addSearchPath(path);
        }
    }
}

void Localization::clearSearchPath()
{
    engine::FileUtils::getInstance()->clearSearchPaths();
    m_sSearchPath = "res";
    m_sDefaultPath = "res-normal";
    m_vBaseSearchPaths.clear();
    initSearchPath();
}

void Localization::loadResouce()
{
    m_mStrings.clear();
    CSVParse* table = CSVParse::create(kStringsFile, false);
    // The table was emptied above, so when this fails every lookup gives "".
    if (!table) return;
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        int id = parseId(table->getDatas(row, "id"));
        // emplace leaves an existing id alone. Rows whose id is not a number all parse to 0, so
        // just the first of them is kept.
        m_mStrings.emplace(id, LanguageStruct(table->getDatas(row, "string_zh"), table->getDatas(row, "string_en")));
    }
}

// The result can refer into m_mStrings, so callers must not keep it across loadResouce, which
// clears the table. The font is handed over even when the id is missing.
const std::string& Localization::getString(int id)
{
    static const std::string kEmpty;
    auto found = m_mStrings.find(id);
    if (found == m_mStrings.end()) {
        engine::log("Localization--> can't find string by id : %d, please check config table.", id);
    }
    std::string code = engine::SettingsStore::getInstance()->getStringForKey(kLanguageCodeKey, "");
    if (code == "zh") {
        GameData::getInstance()->setLanguageFont(kChineseFont);
        if (found != m_mStrings.end()) return found->second.m_sChinese;
    } else if (code == "en") {
        GameData::getInstance()->setLanguageFont(kEnglishFont);
        if (found != m_mStrings.end()) return found->second.m_sEnglish;
    }
    return kEmpty;
}

bool Localization::isChinese()
{
    return engine::SettingsStore::getInstance()->getStringForKey(kLanguageCodeKey, "") == "zh";
}

} // namespace lumoFramework
