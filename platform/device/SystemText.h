#pragma once

#include <string>

#include "platform/scene/Component.h"

class FieldReader;

// A label of the kits' own views in the system language: the label's own text is the
// English one, and `ja` or `zh` takes its place on a Japanese or Chinese system. It
// decides when the label first wakes, so a label shown later speaks the language of then.
class SystemText : public Component {
public:
    std::string ja;
    std::string zh;

    void ReadFields(FieldReader& fields);

protected:
    void Awake() override;
};
