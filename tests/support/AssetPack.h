#pragma once
// The generated default pack as the game sees it after launch in one language: the asset root, a
// settings store that holds the language code a first launch on such a system stores, and the search
// paths Localization builds with the launch's sub-directories.
//
//     testing_support::launchPackIn("zh", _writable.path());
//     FileUtils::getInstance()->fullPathForFilename("configs/strings.csv");

#include <string>
#include <vector>

namespace testing_support {

// The writable folder is the test's own; the language is "en" or "zh".
void launchPackIn(const std::string& language, const std::string& writablePath);
// Back to the search paths the test had before it launched, with no language forced.
void leavePack(const std::vector<std::string>& searchPaths);

} // namespace testing_support
