/*
 * Keeps the component factories in one map by type name, where registering a name again replaces
 * its factory.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

namespace {
std::map<std::string, ComponentRegistry::Factory>& Factories()
{
    // Built on first use, so it exists whenever the first registration comes.
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}
} // namespace

void ComponentRegistry::RegisterFactory(const std::string& typeName, Factory factory)
{
    Factories()[typeName] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName)
{
    auto it = Factories().find(typeName);
    // Map nodes do not move, so the pointer survives later registrations.
    return it == Factories().end() ? nullptr : &it->second;
}
