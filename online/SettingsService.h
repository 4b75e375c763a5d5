/*
 * Declares the version lookup behind ISettingsService; what it works with is obtained once, at
 * construction, and held from then on.
 */
#pragma once

#include <memory>

#include "frame/RepositoryImpl.h"
#include "online/IFirestoreService.h"
#include "online/ISettingsService.h"
#include "platform/cloud/DocumentDatabase.h"

class SettingsService : public RepositoryImpl, public ISettingsService {
public:
    static constexpr const char* SERVER_COLLECTION = "Settings";

    // Resolves the registered IFirestoreService, so that must be registered first.
    SettingsService();
    Task<DocumentSnapshot> GetLatestVersion() override;

private:
    // Shared ownership keeps the service alive for as long as this object holds it.
    std::shared_ptr<IFirestoreService> _firestoreService;
    std::shared_ptr<DocumentDatabase> _db;
};
