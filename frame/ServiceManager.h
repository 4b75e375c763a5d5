#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "frame/IRepository.h"

// The registry from a service interface to its one instance. Registering creates the
// instance at once and replaces an earlier one; holders of the earlier instance keep
// it alive and go on using it.
class ServiceManager {
public:
    template <class I, class Impl>
    static void Register()
    {
        std::shared_ptr<Impl> impl = std::make_shared<Impl>();
        Store<I>(std::static_pointer_cast<I>(impl));
    }

    // Puts a given instance in place of the service.
    template <class I>
    static void Register(std::shared_ptr<I> mockService)
    {
        Store<I>(std::move(mockService));
    }

    // The instance under the interface, or null; never creates one.
    template <class I>
    static std::shared_ptr<I> Resolve()
    {
        auto& c = Cache();
        auto it = c.find(std::type_index(typeid(I)));
        return it == c.end() ? nullptr : std::static_pointer_cast<I>(it->second);
    }

    // For tests: forget every service.
    static void Clear() { Cache().clear(); }

private:
    template <class I>
    static void Store(std::shared_ptr<I> instance)
    {
        Cache()[std::type_index(typeid(I))] = std::static_pointer_cast<void>(instance);
    }

    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Cache()
    {
        static std::unordered_map<std::type_index, std::shared_ptr<void>> cache;
        return cache;
    }
};
