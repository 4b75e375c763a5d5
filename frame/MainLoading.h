#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class GameObject;
class LoadingRingAnimator;

// A small loading indicator kept in the main scene beside the full-screen overlay,
// started and stopped through the first instance made.
class MainLoading : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<::GameObject> loader;
    Handle<LoadingRingAnimator> animator;

    // Shows the indicator and starts its turn; stops it by hiding it. Both do
    // nothing while there is no instance, or its indicator is gone.
    static void StartLoading();
    static void StopLoading();

    static MainLoading* Instance() { return _instance.Get(); }

protected:
    void Awake() override;

private:
    // Weak, so an instance that went with its scene makes room for the next one.
    static inline Handle<MainLoading> _instance;
    static int loading;
};
