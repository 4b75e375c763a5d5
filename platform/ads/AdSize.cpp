#include "platform/ads/AdSize.h"

#include <algorithm>

AdSize AdSize::AnchoredAdaptive(int width)
{
    // A width of 1080 gives 167; 900 gives 139, which is raised to 150.
    const int height = std::clamp(static_cast<int>(width * 0.155f), 150, 270);
    return AdSize{width, height};
}

AdSize AdSize::AnchoredAdaptiveFullWidth() { return AnchoredAdaptive(1080); }
