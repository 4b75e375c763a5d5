#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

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
    // The services of the folders above this one, registered by the program in their
    // places of the fixed order. Each slot may be left empty.
    struct OuterServices {
        std::function<void()> firestore;
        std::function<void()> leaderboard;
        std::function<void()> settings;
    };
    static void SetOuterServices(OuterServices services) { Outer() = std::move(services); }

    RectTransform* _loadingCanvasTransform = nullptr;
    bool _isDebug = false;
    bool _isSendAnalytics = false;
    // Set on the scene object; nothing reads it.
    RectTransform* _confirmCanvasTransform = nullptr;

    static void ReadFields(ServiceManager& manager, FieldReader& fields);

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
    static OuterServices& Outer()
    {
        static OuterServices outer;
        return outer;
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
