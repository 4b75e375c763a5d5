#pragma once

#include <string>

#include "platform/device/WebViewConfiguration.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class Image;
class Text;

// The web view's page, from its template; the web view binds its buttons. The
// template's colours stand where the configuration names none that reads as a colour.
class WebPageView : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/WebView";

    Handle<Image> background;
    Handle<Image> navigationBar;
    Handle<Text> title;
    Handle<Button> closeButton;
    // Lies below the navigation bar, and takes its place when there is none.
    Handle<::GameObject> body;
    Handle<Text> address;
    // The status line while loading, once loaded and when the page failed.
    Handle<::GameObject> loading;
    Handle<::GameObject> loaded;
    Handle<::GameObject> failed;
    Handle<Button> browserButton;

    void ReadFields(FieldReader& fields);

    void Configure(const WebViewConfiguration& configuration, const std::string& url);
    // The button to the browser comes with a page that loaded.
    void ShowLoaded(bool ok);
};
