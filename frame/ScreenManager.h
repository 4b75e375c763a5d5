#pragma once

#include <memory>
#include <string>

#include "frame/ScreenName.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class FieldReader;
class ITemplateService;
class SoundManager;

// Owns the one full screen. A switch destroys the current screen, creates the next
// from its template and plays the entrance: the switch sound, a scale from slightly
// enlarged and a fade-in. Popups and the loading overlay are left alone.
class ScreenManager : public Component {
public:
    // The screen manager in use; one whose scene has gone counts as none.
    static ScreenManager* Instance();

    RectTransform* screenTransform = nullptr;

    // The new screen, so the caller can hand it its data. A screen without a template
    // keeps the current one, is logged and gives null.
    ::GameObject* ShowScreen(ScreenName screenName);
    void Init();

    ::GameObject* CurrentScreen() const { return _currentScreen.Get(); }
    static std::string TemplatePath(ScreenName screenName);

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
    void Start() override;

private:
    Handle<::GameObject> _currentScreen;
    float _fadeDuration = 0.1f;
    Vector2 _scaleFactor{1.03f, 1.03f};
    std::shared_ptr<ITemplateService> _templateService;
    Handle<SoundManager> _soundManager;
    bool _isInitService = false;
};
