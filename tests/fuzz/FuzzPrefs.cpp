// prefs.json from any bytes: it is read, or kept aside, and saving afterwards works.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Paths.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto folder = FuzzScratch().Path() / "data";
    std::filesystem::remove_all(folder);
    Paths::SetPersistentDataPath(folder);
    FuzzWrite(DevicePrefs::FilePath(), FuzzText(data, size));
    DevicePrefs::Reload();
    DevicePrefs::GetInt("a");
    DevicePrefs::GetFloat("b");
    DevicePrefs::GetString("c");
    DevicePrefs::SetInt("saved", 7);
    DevicePrefs::Reload();
    if (DevicePrefs::GetInt("saved") != 7) {
        std::abort(); // a value written is read back
    }
    return 0;
}
