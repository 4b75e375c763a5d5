#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class Text;

// The stand-in screen shown until the real screens exist: a tap on its button
// changes its status label.
class PlaceholderView : public Component {
public:
    Handle<Button> button;
    Handle<Text> status;

    static void Register();

protected:
    void Start() override;

private:
    int _taps = 0;
};
