#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class FieldReader;

// Tells the player their place on the daily board by points.
class PopupYesterdayRank : public Component {
public:
    void ReadFields(FieldReader& fields);

    static constexpr const char* TEMPLATE_NAME = "PopupYesterdayRank";

    Handle<Button> btnClose;
    Handle<Text> textRank;

    void SetRank(int rank);
    void OnClickClose();

protected:
    void Awake() override;
};
