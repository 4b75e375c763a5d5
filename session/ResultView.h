#pragma once

#include <memory>

#include "engine/ExamResult.h"
#include "platform/scene/Component.h"

// The result screen's view. For now it only takes the result it is shown.
class ResultView : public Component {
public:
    void Show(std::shared_ptr<ExamResult> result) { _result = std::move(result); }
    const std::shared_ptr<ExamResult>& Result() const { return _result; }

private:
    std::shared_ptr<ExamResult> _result;
};
