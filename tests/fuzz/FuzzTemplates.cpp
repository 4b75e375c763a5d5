// Templates from any bytes: each either builds or fails as a TemplateError.
#include <cstddef>
#include <cstdint>

#include "platform/core/FrameLoop.h"
#include "platform/core/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "platform/ui/UiComponents.h"
#include "tests/fuzz/FuzzScratch.h"

// Hands the input to the template builder as the text of fuzz.json. A TemplateError is an accepted
// outcome; another exception type leaves the function uncaught and ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static initializer runs once per process, so the set-up is not repeated for later
    // inputs.
    static bool ready = [] {
        Paths::SetPackagedDataPath(FuzzScratch().Path());
        FrameLoop::UseVirtualClock();
        UiComponents::Register();
        return true;
    }();
    (void)ready;
    try {
        Templates::BuildFromText(FuzzText(data, size), "fuzz.json");
    } catch (const TemplateError&) {}
    return 0;
}
