#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Puts a due notification in front of the player: the desktop's notification service,
// or a toast inside the program.
class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    // Shows it, in place of the one shown under `replaces` when that is not 0; the id
    // that the shown notification now has, or nothing when it could not be shown.
    virtual std::optional<std::uint32_t> Show(
        std::uint32_t replaces, const std::string& title, const std::string& body, const std::string& icon) = 0;
    // Takes a shown notification away; one already gone is no error.
    virtual void Close(std::uint32_t shownId) = 0;
    // "bus" or "toast", for the record.
    virtual std::string Kind() const = 0;
};
