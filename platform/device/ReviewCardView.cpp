/*
 * Reads the rating card's stars, colours and buttons from its template, and recolours the stars'
 * labels to match a rating.
 */
#include "platform/device/ReviewCardView.h"

#include "platform/scene/FieldReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void ReviewCardView::ReadFields(FieldReader& fields)
{
    BRIMVALE_REQUIRED_FIELDS(fields, stars);
    if (stars.empty()) {
        fields.Fail("stars", "expected at least one star");
    }
    litColor = fields.Color("litColor", litColor);
    unlitColor = fields.Color("unlitColor", unlitColor);
    BRIMVALE_REQUIRED_FIELDS(fields, notNowButton, submitButton);
}

void ReviewCardView::Light(int count)
{
    // A count of 3 lights indexes 0 to 2, and 0 unlights them all; a star that is gone or has no
    // label is skipped.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        Button* star = stars[static_cast<std::size_t>(i)].Get();
        if (Text* label = star ? star->GetComponentInChildren<Text>() : nullptr) {
            label->SetColor(i < count ? litColor : unlitColor);
        }
    }
}
