#pragma once

#include <string>

#include "platform/scene/Component.h"

class FieldReader;

// The banner of a popup whose own layer sits below the ads: placed on the popup's
// banner slot, it requests the pooled banner under `key` when the popup opens and
// hides it when the popup closes.
class AdBannerSlot : public Component {
public:
    std::string key;

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
    void OnDisable() override;
};
