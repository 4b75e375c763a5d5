/*
 * Keeps the screen size and an optional safe area for the whole process; an area once set stays
 * through SetSize until ClearSafeArea drops it.
 */
#include "platform/ui/Screen.h"

#include <optional>

namespace {
int width = 540;
int height = 960;
std::optional<RectF> safeArea;
} // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int w, int h)
{
    width = w;
    height = h;
}

RectF Screen::SafeArea()
{
    return safeArea ? *safeArea : RectF{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(const RectF& area) { safeArea = area; }
void Screen::ClearSafeArea() { safeArea.reset(); }
