/*
 * Turns a type's runtime name into its bare class name, falling back to the raw name if demangling
 * fails.
 */
#include "frame/MonoSingletonBase.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string SingletonObjectName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates with malloc, hence free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drops the namespaces: "a::b::Foo" becomes "Foo".
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name = name.substr(colon + 2);
    }
    return name;
}
