/*
 * Declares the one-page settings view, whose handles are bound through ReadFields. Awake skips the
 * controls that are unset.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "localisation/ILocalizeObserver.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class ConsentWrapper;
class FieldReader;
class FilterBtnGroup;
class SettingRemindView;
class Slider;
class Text;

// The settings on one page: nickname, interval and duration, reminders, language,
// privacy options, contact, review and back. It works wherever a template carries it.
class SettingView : public Component, public ILocalizeObserver {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* TEMPLATE_NAME = "PopupSettingOnePageView";
    // The same key as the settings popup's, so both share one banner in the pool.
    static constexpr const char* AD_NAME = "ad_setting";

    // Runs after the popup has been hidden, at most once per view; it may be left empty.
    std::function<void()> BackCallback;

    Handle<Button> backBtn;
    Handle<Text> nameTxt;
    Handle<Button> nameBtn;
    // In tenths of a second.
    Handle<Slider> intervalSlider;
    Handle<Text> intervalValue;
    // Holds the stored whole number as it is, with no scaling.
    Handle<Slider> durationSlider;
    Handle<Text> durationValue;
    Handle<SettingRemindView> remindView;
    Handle<FilterBtnGroup> languageGroup;
    Handle<Button> privacyOptionBtn;
    Handle<Button> contactButton;
    Handle<Button> reviewButton;

    SettingView();
    // Defined in the source file, since deleting _consent needs the complete ConsentWrapper.
    ~SettingView() override;

    void GoBack();
    void EditNickname();
    void IntervalChange(float value);
    void DurationChange(float value);
    void Listen(FilterBtnGroup* group, const std::string& value);
    void ShowPrivacyOption();
    void ShowContact();
    void ShowReview();
    void OnUpdateLanguageSetting() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowNickname();

    // Empty until Start.
    std::unique_ptr<ConsentWrapper> _consent;
    bool _observing = false;
    // Set by the first GoBack and never cleared, so a view leaves only once.
    bool _closed = false;
};
