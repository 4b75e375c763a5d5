// The configuration file from any bytes: each read either answers or fails naming it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/cloud/CloudFaults.h"
#include "platform/core/AppConfig.h"
#include "platform/core/Paths.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Paths::SetPackagedDataPath(FuzzScratch().Path());
    FuzzWrite(AppConfig::FilePath(), FuzzText(data, size));
    AppConfig::Reload();
    try {
        AppConfig::GetString("cloud.backend");
        AppConfig::GetBool("cloud.unreachable", false);
        CloudFaults::FromConfig();
    } catch (const std::runtime_error&) {
    } catch (const std::invalid_argument&) {}
    return 0;
}
