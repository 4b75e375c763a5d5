/*
 * Fits root canvases to the window and lists them for drawing. ScaleFactorFor picks one scale from
 * the window size, and ApplyScreen turns it into the root's size and its mapping to window pixels.
 * RootCanvases gathers the topmost enabled canvases, sorts them and refits each, so a changed
 * window size takes effect at the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Screen.h"

bool Canvas::IsRootCanvas() const
{
    auto* parent = GameObject()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

// A 1920 x 1080 window gives min(1.78, 0.5625) = 0.5625, and a 1080 x 2400 one gives min(1, 1.25)
// = 1. A window without a size yields 1, so callers can divide by the result.
float Canvas::ScaleFactorFor(int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0) {
        return 1.0f;
    }
    // The smaller scale, so a wide window cannot push the layout's foot off its edge.
    return std::min(screenWidth / REFERENCE_WIDTH, screenHeight / REFERENCE_HEIGHT);
}

RectF Canvas::PixelRect()
{
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // For a 1920 x 1080 window the width is 1080 * 0.5625 = 607.5, which leaves 656.25 pixels free
    // on each side. The height is always the whole window's.
    const float width = REFERENCE_WIDTH * ScaleFactorFor(Screen::Width(), Screen::Height());
    return {(w - width) / 2, 0, width, h};
}

float Canvas::ScaleFactor() const
{
    if (!IsRootCanvas()) {
        // Not being a root means that a parent exists and a canvas was found from it upwards, so
        // neither pointer is null here. The call repeats upwards until it reaches the root.
        auto* root = GameObject()->Parent()->GetComponentInParent<Canvas>();
        return root->ScaleFactor();
    }
    return ScaleFactorFor(Screen::Width(), Screen::Height());
}

void Canvas::Awake() { ApplyScreen(); }

void Canvas::ApplyScreen()
{
    if (!IsRootCanvas()) {
        Transform()->ClearRootToScreen();
        return;
    }
    // At 1080 x 2400 the scale is 1 and the root becomes 2400 units high; at 1920 x 1080 it is
    // 0.5625 and the height stays 1920.
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    auto* rect = Transform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    // Only a taller window adds reference units; a wider one shows the width alone.
    rect->SetSizeDelta({REFERENCE_WIDTH, h / s});
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotation(0);
    // Reference units, y up, centred; window pixels, y down, from the top-left.
    rect->SetRootToScreen(Affine2{s, 0, 0, -s, w / 2, h / 2});
}

namespace {
// The first enabled canvases down each active branch.
void CollectTopCanvases(GameObject* o, std::vector<Canvas*>& out)
{
    if (!o->ActiveSelf()) {
        return;
    }
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        out.push_back(canvas);
        // The search stops here, so canvases nested below are not listed. A disabled canvas does
        // not stop it, and its children are still searched.
        return;
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) {
        CollectTopCanvases(o->Child(i), out);
    }
}
} // namespace

std::vector<Canvas*> Canvas::RootCanvases()
{
    std::vector<Canvas*> roots;
    for (auto* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()}) {
        for (auto* root : scene->RootObjects()) {
            CollectTopCanvases(root, roots);
        }
    }
    // Stability keeps equal orders as collected: the active scene's canvases before the persistent
    // scene's.
    std::stable_sort(
        roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (auto* canvas : roots) {
        canvas->ApplyScreen();
    }
    return roots;
}
