/*
 * Keeps one process-wide table of opener functions by class name. A popup's static initialiser
 * puts its opener in through add, and open later looks it up and passes back whatever the opener
 * returns.
 */
#include "Component/ui/PopupRegistry.h"

#include <map>

#include "engine/base/Log.h"

namespace {

// Built on first use: the popups register from static initialisers of other files.
std::map<std::string, PopupRegistry::Opener>& openers()
{
    static std::map<std::string, PopupRegistry::Opener> table;
    return table;
}

} // namespace

bool PopupRegistry::add(const std::string& className, Opener opener)
{
    openers()[className] = std::move(opener);
    return true;
}

bool PopupRegistry::open(const std::string& className, engine::Node* parent)
{
    auto found = openers().find(className);
    // An empty std::function counts as missing, since calling it would throw
    // std::bad_function_call.
    if (found == openers().end() || !found->second) {
        engine::log("PopupRegistry: no popup named %s", className.c_str());
        return false;
    }
    return found->second(parent);
}

bool PopupRegistry::has(const std::string& className)
{
    return openers().count(className) > 0;
}

std::vector<std::string> PopupRegistry::getClassNames()
{
    std::vector<std::string> names;
    for (const auto& entry : openers()) names.push_back(entry.first);
    return names;
}
