/*
 * Fetches the "Version" document of the settings collection through the Firestore service.
 */
#include "online/SettingsService.h"

#include <stdexcept>

#include "frame/ServiceManager.h"
#include "platform/cloud/CollectionReference.h"

SettingsService::SettingsService()
    : _firestoreService(ServiceManager::Resolve<IFirestoreService>()), _db(DocumentDatabase::DefaultInstance())
{}

Task<DocumentSnapshot> SettingsService::GetLatestVersion()
{
    // The constructor accepts a service that did not resolve, so its absence is reported here,
    // with the registration order as the hint.
    if (!_firestoreService) {
        throw std::logic_error("the version check needs IFirestoreService registered before ISettingsService");
    }
    co_return co_await _firestoreService->GetDocumentSnapshotAsync(
        _db->Collection(SERVER_COLLECTION).Document("Version"));
}
