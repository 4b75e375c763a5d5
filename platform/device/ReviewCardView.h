#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Button;
class FieldReader;

// The store's rating card, from its template; the review prompt binds its buttons.
class ReviewCardView : public Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/System/ReviewPrompt";

    // From one star to five; each star's label takes the lit or the unlit colour.
    std::vector<Handle<Button>> stars;
    Color litColor = Color::White();
    Color unlitColor = Color::White();
    Handle<Button> notNowButton;
    Handle<Button> submitButton;

    void ReadFields(FieldReader& fields);

    // Lights the first `count` stars.
    void Light(int count);
};
