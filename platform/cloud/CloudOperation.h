#pragma once

// The kinds of document database operation, for aiming injected failures.
enum class CloudOperation { Set = 1, Update = 2, Add = 4, Get = 8, Query = 16 };
