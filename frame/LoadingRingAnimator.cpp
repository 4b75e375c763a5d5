#include "frame/LoadingRingAnimator.h"

#include <cmath>
#include <cstdint>

#include "platform/core/EngineTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/RectTransform.h"

int LoadingRingAnimator::StringToHash(std::string_view name)
{
    // FNV-1a: the same name gives the same identifier in every run.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(hash);
}

void LoadingRingAnimator::SetTrigger(int id)
{
    static const int startLoading = StringToHash(START_LOADING);
    if (id == startLoading) {
        Restart();
    }
}

void LoadingRingAnimator::OnEnable() { Restart(); }

void LoadingRingAnimator::Update()
{
    // Kept within one turn, so a long wait loses no precision.
    _angle = std::fmod(_angle + degreesPerSecond * static_cast<float>(EngineTime::DeltaTime()), 360.0f);
    Transform()->SetLocalRotation(_angle);
}

void LoadingRingAnimator::Restart()
{
    _angle = 0;
    Transform()->SetLocalRotation(0);
}

void LoadingRingAnimator::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, degreesPerSecond); }
