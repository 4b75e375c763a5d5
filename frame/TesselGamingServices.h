#pragma once

#include <memory>

#include "frame/ITesselGamingServices.h"
#include "frame/RepositoryImpl.h"

class TesselGamingServices : public RepositoryImpl, public ITesselGamingServices {
public:
    bool IsInitialize() override { return *_isInitialize; }
    // A call while a start-up is under way joins it rather than starting a second one.
    Task<void> Initialize() override;

private:
    // The flag is shared, so a start-up that ends after a reload replaced this service writes safely.
    static Task<void> Run(std::shared_ptr<bool> isInitialize);

    std::shared_ptr<bool> _isInitialize = std::make_shared<bool>(false);
    Task<void> _running;
};
