#pragma once

#include <functional>
#include <string>

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

// The component types a template may name, each with the reader of its fields.
// Each module registers its own types from one registration function that the
// program calls at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject& owner, FieldReader& fields)>;

    // A type that has fields binds them in a member `void ReadFields(FieldReader&)`
    // beside the class; one it inherits binds the base's fields.
    template <typename T>
    static void Register(const std::string& typeName)
    {
        RegisterFactory(typeName, [](GameObject& owner, FieldReader& fields) -> Component* {
            T* component = owner.AddComponent<T>();
            if constexpr (requires { component->ReadFields(fields); }) {
                component->ReadFields(fields);
            }
            return component;
        });
    }

    // With a reader of its own, for a type that cannot carry one.
    template <typename T>
    static void Register(const std::string& typeName, std::function<void(T&, FieldReader&)> reader)
    {
        RegisterFactory(typeName, [reader = std::move(reader)](GameObject& owner, FieldReader& fields) -> Component* {
            T* component = owner.AddComponent<T>();
            if (reader) {
                reader(*component, fields);
            }
            return component;
        });
    }

    static void RegisterFactory(const std::string& typeName, Factory factory);
    // Null when the type is unknown.
    static const Factory* Find(const std::string& typeName);
};
