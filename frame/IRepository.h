#pragma once

// What the service registry holds.
class IRepository {
public:
    virtual ~IRepository() = default;
};
