#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;
class GameObject;
class ScrollRect;

// The rules pages, one for English and Chinese and one for Japanese, and the button
// of the tutorial video.
class PanelNotification : public Component {
public:
    void ReadFields(FieldReader& fields);

    Handle<Button> videoBtn;
    // 0: English and Chinese; 1: Japanese.
    std::vector<Handle<::GameObject>> helpViews;
    Handle<ScrollRect> scrollHelp;

    void OnClickTutorialVideoButton();
    static void ShowWebVideo(const std::string& url);

protected:
    void Start() override;
    void OnEnable() override;
};
