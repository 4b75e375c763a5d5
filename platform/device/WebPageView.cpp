/*
 * Applies a configuration to the page built from the template and switches its status line.
 * Configure is meant to run once on a fresh view, since the height of a hidden bar is added to the
 * body's present size; ShowLoaded follows when loading ends.
 */
#include "platform/device/WebPageView.h"

#include "platform/core/Color.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void WebPageView::ReadFields(FieldReader& fields)
{
    BRIMVALE_REQUIRED_FIELDS(
        fields, background, navigationBar, title, closeButton, body, address, loading, loaded, failed, browserButton);
}

void WebPageView::Configure(const WebViewConfiguration& configuration, const std::string& url)
{
    if (auto color = Color::Parse(configuration.backgroundColor)) {
        background->SetColor(*color);
    }
    if (auto color = Color::Parse(configuration.navigationBarColor)) {
        navigationBar->SetColor(*color);
    }
    title->SetText(configuration.title);
    closeButton->GameObject()->SetActive(configuration.showCloseButton);
    address->SetText(url);
    if (!configuration.showNavigationBar) {
        navigationBar->GameObject()->SetActive(false);
        RectTransform* page = body->Transform();
        const float top = navigationBar->Transform()->SizeDelta().y;
        page->SetSizeDelta(page->SizeDelta() + Vector2{0, top});
        // With a centred pivot the added height spreads evenly both ways, so moving up by half
        // keeps the bottom edge in place: a bar of 100 makes the body 100 taller and raises it by
        // 50.
        page->SetAnchoredPosition(page->AnchoredPosition() + Vector2{0, top / 2});
    }
}

void WebPageView::ShowLoaded(bool ok)
{
    loading->SetActive(false);
    loaded->SetActive(ok);
    failed->SetActive(!ok);
    browserButton->GameObject()->SetActive(ok);
}
