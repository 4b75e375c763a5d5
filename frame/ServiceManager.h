#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "frame/IRepository.h"
#include "platform/core/Task.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;

// The registry from a service interface to its one instance. Registering creates the
// instance at once and replaces an earlier one; holders of the earlier instance keep
// it alive and go on using it.
//
// As a component of the main scene it fills the registry when it wakes, in a fixed
// order, then waits for the cloud services' start-up and shows the splash screen. A
// start-up that failed is tried again at each return to the foreground.
class ServiceManager : public Component {
public:
    // A service of a folder above this one, put in the fixed order right after this
    // folder's service `After` when the manager wakes. Asking again for the same service
    // moves it; services after one place keep the order they were asked in.
    template <class After, class I, class Impl>
    static void RegisterAfter()
    {
        auto& later = Later();
        const std::type_index service(typeid(I));
        std::erase_if(later, [&](const Deferred& d) { return d.service == service; });
        later.push_back({std::type_index(typeid(After)), service, [] { Register<I, Impl>(); }});
    }

    RectTransform* _loadingCanvasTransform = nullptr;
    bool _isDebug = false;
    bool _isSendAnalytics = false;
    // Set on the scene object; nothing reads it.
    RectTransform* _confirmCanvasTransform = nullptr;

    void ReadFields(FieldReader& fields);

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

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static Task<void> StartStep(Handle<ServiceManager> self);
    static Task<void> ResumeStep();
    struct Deferred {
        std::type_index after;
        std::type_index service;
        std::function<void()> registration;
    };
    static std::vector<Deferred>& Later()
    {
        static std::vector<Deferred> later;
        return later;
    }
    template <class After>
    static void RegisterLater()
    {
        for (const Deferred& d : Later()) {
            if (d.after == std::type_index(typeid(After))) {
                d.registration();
            }
        }
    }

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
