/*
 * Maps class names to creator functions in one process-wide table, which static initialisers fill
 * and lookups by name then read.
 */
#include "Component/runtimeLibs/tool_core/RuntimeFactory.h"

RuntimeFactory::RuntimeFactory() : m_pCreators(new std::unordered_map<std::string, Creator>())
{
    m_pCreators->max_load_factor(1.0f);
}

RuntimeFactory* RuntimeFactory::getInstance()
{
    // Static initialisers of other files register through here before main: made on first use.
    static RuntimeFactory* instance = new RuntimeFactory();
    return instance;
}

void* RuntimeFactory::getRuntimeByName(const std::string& name) const
{
    auto found = m_pCreators->find(name);
    if (found == m_pCreators->end()) return nullptr;
    // The creator runs on each lookup, so asking twice for one name makes two objects.
    return found->second();
}

bool RuntimeFactory::isRegistered(const std::string& name) const
{
    return m_pCreators->count(name) != 0;
}

size_t RuntimeFactory::getRegisteredCount() const
{
    return m_pCreators->size();
}
