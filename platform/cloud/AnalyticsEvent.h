#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One logged analytics event: its name and any parameters, text or integer.
struct AnalyticsEvent {
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t> value;
        bool operator==(const Parameter&) const = default;
    };
    std::string name;
    std::vector<Parameter> parameters;
};
