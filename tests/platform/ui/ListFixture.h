#pragma once

#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/WidgetFixture.h"

// A scroll view of 800 x 1000 pixels centred on the window (y 460 to 1460), clipped,
// whose content hangs from its top.
class ListFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        view = Box("List", canvas, {800, 1000});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        content = Box("Content", view, {0, 0}, {540, 960}, false)->Transform();
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        content->SetSizeDelta({0, 0});
        scroll->content = content;
    }

    static constexpr float VIEW_TOP = 460;

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};
