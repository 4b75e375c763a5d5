#pragma once

#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

// The kinds of document database operation, for aiming injected failures.
enum class CloudOperation {
    Set = 1,
    Update = 2,
    Add = 4,
    Get = 8,
    Query = 16
};

// As the fault settings name them ("set,get") and errors word them.
template <>
struct EnumNames<CloudOperation> {
    static constexpr std::pair<CloudOperation, std::string_view> Members[] = {
        {CloudOperation::Set, "set"},
        {CloudOperation::Update, "update"},
        {CloudOperation::Add, "add"},
        {CloudOperation::Get, "get"},
        {CloudOperation::Query, "query"},
    };
};
