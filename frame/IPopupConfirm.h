/*
 * Lets callers fill a message dialog in one Show call or piece by piece through the setters. Texts
 * come either as finished strings or as EnumLocalizeName values.
 */
#pragma once

#include <functional>
#include <string>

#include "localisation/EnumLocalizeName.h"

// The message dialog; every operation returns the dialog for chaining.
class IPopupConfirm {
public:
    using Action = std::function<void()>;

    virtual ~IPopupConfirm() = default;
    // The yes action comes before the no action; both have the same type, so swapped arguments
    // still compile.
    virtual IPopupConfirm* Show(
        const std::string& message, const std::string& yesTxt, const std::string& naTxt, Action yes, Action no) = 0;
    // Takes enum values for all three texts; a finished message with localised captions has to go
    // through the setters instead.
    virtual IPopupConfirm* Show(
        EnumLocalizeName messageType, EnumLocalizeName yesType, EnumLocalizeName noType, Action yes, Action no) = 0;
    virtual IPopupConfirm* SetMessage(const std::string& message) = 0;
    virtual IPopupConfirm* SetMessage(EnumLocalizeName message) = 0;
    virtual IPopupConfirm* SetOkText(const std::string& btnTxt) = 0;
    virtual IPopupConfirm* SetOkText(EnumLocalizeName btnTxt) = 0;
    virtual IPopupConfirm* SetNoText(const std::string& btnTxt) = 0;
    virtual IPopupConfirm* SetNoText(EnumLocalizeName btnTxt) = 0;
    virtual IPopupConfirm* SetOkCallback(Action callback) = 0;
    virtual IPopupConfirm* SetNoCallback(Action callback) = 0;
};
