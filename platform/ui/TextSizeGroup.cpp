/*
 * Links labels to their group on Awake, then finds the smallest size among those that show text,
 * or 0 if none does.
 */
#include "platform/ui/TextSizeGroup.h"

#include <algorithm>

#include "platform/ui/Text.h"

void TextSizeGroup::Awake()
{
    for (const Handle<Text>& text : texts) {
        if (text) {
            text->SetSizeGroup(this);
        }
    }
}

int TextSizeGroup::SharedSize(float scale) const
{
    int shared = 0;
    for (const Handle<Text>& text : texts) {
        // A hidden or empty label has no say.
        if (!text || text->GetText().empty() || !text->GameObject()->ActiveInHierarchy()) {
            continue;
        }
        // Asks for OwnLayout, because Layout would call back into SharedSize without end.
        const int size = text->OwnLayout(scale).FontSize();
        shared = shared == 0 ? size : std::min(shared, size);
    }
    return shared;
}
