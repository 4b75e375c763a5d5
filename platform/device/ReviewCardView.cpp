#include "platform/device/ReviewCardView.h"

#include "platform/device/ViewFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void ReviewCardView::ReadFields(ReviewCardView& view, FieldReader& fields)
{
    ViewFields::Require(fields, "stars", view.stars);
    if (view.stars.empty()) {
        fields.Fail("stars", "expected at least one star");
    }
    view.litColor = fields.Color("litColor", view.litColor);
    view.unlitColor = fields.Color("unlitColor", view.unlitColor);
    ViewFields::Require(fields, "notNowButton", view.notNowButton);
    ViewFields::Require(fields, "submitButton", view.submitButton);
}

void ReviewCardView::Light(int count)
{
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        Button* star = stars[static_cast<std::size_t>(i)].Get();
        if (Text* label = star ? star->GetComponentInChildren<Text>() : nullptr) {
            label->SetColor(i < count ? litColor : unlitColor);
        }
    }
}
