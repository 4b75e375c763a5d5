#include "platform/device/WebPageView.h"

#include "platform/core/Color.h"
#include "platform/device/ViewFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void WebPageView::ReadFields(WebPageView& view, FieldReader& fields)
{
    ViewFields::Require(fields, "background", view.background);
    ViewFields::Require(fields, "navigationBar", view.navigationBar);
    ViewFields::Require(fields, "title", view.title);
    ViewFields::Require(fields, "closeButton", view.closeButton);
    ViewFields::Require(fields, "body", view.body);
    ViewFields::Require(fields, "address", view.address);
    ViewFields::Require(fields, "loading", view.loading);
    ViewFields::Require(fields, "loaded", view.loaded);
    ViewFields::Require(fields, "failed", view.failed);
    ViewFields::Require(fields, "browserButton", view.browserButton);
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
