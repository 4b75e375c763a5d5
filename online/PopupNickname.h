#pragma once

#include <string>

#include "frame/PopupBase.h"
#include "platform/scene/Handle.h"

class FieldReader;
class InputField;
class TweenButton;

// Asks for the nickname that the leaderboard shows. Its limit counts characters, so a
// name in kana or hanzi gets as many as one in letters.
class PopupNickname : public PopupBase {
public:
    static constexpr const char* NAME = "PopupNickname";

    Handle<InputField> nameField;
    Handle<TweenButton> tweenButton;

    void OnNameChanged(const std::string& newName);
    void OnClickOk() override;

    void ReadFields(FieldReader& fields);

protected:
    void OnCreate() override;
    void OnDisable() override;
};
