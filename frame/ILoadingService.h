#pragma once

#include "frame/IRepository.h"

class Transform;

// The full-screen loading overlay.
class ILoadingService : public virtual IRepository {
public:
    // The parent under which the overlay is created; set once at registration.
    virtual void Initialize(Transform* loadingCanvasTransform) = 0;
    virtual void ShowType1Loading() = 0;
    virtual void Hide() = 0;
};
