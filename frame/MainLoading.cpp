/*
 * Switches one shared indicator on and off through static calls that look up the live instance
 * each time.
 */
#include "frame/MainLoading.h"

#include "frame/LoadingRingAnimator.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

int MainLoading::loading = LoadingRingAnimator::StringToHash(LoadingRingAnimator::START_LOADING);

void MainLoading::Awake()
{
    // The first instance stays in charge while it lives; later ones do not replace it.
    if (!_instance) {
        _instance = this;
    }
}

void MainLoading::StartLoading()
{
    auto* self = _instance.Get();
    if (!self || !self->loader) {
        return;
    }
    self->loader->SetActive(true);
    // If the loader was already showing, activating it enables nothing anew; the trigger still
    // restarts the turn.
    if (self->animator) {
        self->animator->SetTrigger(loading);
    }
}

void MainLoading::StopLoading()
{
    auto* self = _instance.Get();
    if (self && self->loader) {
        self->loader->SetActive(false);
    }
}

void MainLoading::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, loader, animator); }
