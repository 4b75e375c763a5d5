#pragma once

#include "frame/IRepository.h"

class RectTransform;

// The full-screen loading overlay.
class ILoadingService : public virtual IRepository {
public:
    // The parent under which the overlay is created; set once at registration.
    virtual void Initialize(RectTransform* loadingCanvasTransform) = 0;
    virtual void ShowType1Loading() = 0;
    virtual void Hide() = 0;
};
