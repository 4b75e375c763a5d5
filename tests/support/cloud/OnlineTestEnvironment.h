/*
 * Makes a new embedded document database the process-wide default for one test, inside the data
 * folder that the base class has already set up. The static helpers only build a CloudFaults
 * value; nothing changes until it is passed to Faults.
 */
#pragma once

#include <memory>

#include "frame/ServiceManager.h"
#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/EmbeddedDocumentBackend.h"
#include "tests/support/cloud/CloudTestEnvironment.h"

// A test's data folder with the embedded document database as the default instance,
// its server clock under the test's control.
class OnlineTestEnvironment : public CloudTestEnvironment {
public:
    OnlineTestEnvironment()
    {
        auto backend = std::make_unique<EmbeddedDocumentBackend>(folder / "cloud" / "documents.db");
        // Taken before the move, which leaves the unique_ptr empty. This pointer owns nothing, so
        // use it only while the database lives.
        embedded = backend.get();
        database = std::make_shared<DocumentDatabase>(std::move(backend));
        DocumentDatabase::SetDefaultInstance(database);
        ServiceManager::Clear();
    }
    // Runs before the base's folder member is destroyed, so services and default instance are let
    // go first.
    ~OnlineTestEnvironment()
    {
        ServiceManager::Clear();
        DocumentDatabase::SetDefaultInstance(nullptr);
    }

    void Faults(CloudFaults faults) { database->SetFaults(faults); }
    static CloudFaults Failing(const std::string& operations)
    {
        CloudFaults f;
        f.failing = CloudFaults::ParseOperations(operations);
        return f;
    }
    static CloudFaults Unreachable(double timeoutSeconds = 10)
    {
        CloudFaults f;
        f.unreachable = true;
        f.unreachableTimeoutSeconds = timeoutSeconds;
        return f;
    }
    static CloudFaults Slow(double latencySeconds)
    {
        CloudFaults f;
        f.latencySeconds = latencySeconds;
        return f;
    }

    std::shared_ptr<DocumentDatabase> database;
    EmbeddedDocumentBackend* embedded = nullptr;
};
