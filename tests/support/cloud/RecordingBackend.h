#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/DocumentDatabaseException.h"
#include "platform/cloud/IDocumentBackend.h"

// Passes every call on to a real backend and notes it, so a test can see what reached
// the server and in which order. It can also fail every call, as a broken server would.
class RecordingBackend : public IDocumentBackend {
public:
    explicit RecordingBackend(std::unique_ptr<IDocumentBackend> inner) : _inner(std::move(inner)) {}

    void Set(const std::string& c, const std::string& id, const DataMap& d) override
    {
        Note("set");
        _inner->Set(c, id, d);
    }
    void Update(const std::string& c, const std::string& id, const DataMap& d) override
    {
        Note("update");
        _inner->Update(c, id, d);
    }
    std::optional<DataMap> Get(const std::string& c, const std::string& id) override
    {
        Note("get");
        return _inner->Get(c, id);
    }
    std::vector<StoredDocument> QueryDescending(const std::string& c, const std::string& f, int limit) override
    {
        Note("query");
        return _inner->QueryDescending(c, f, limit);
    }

    std::vector<std::string> Calls()
    {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    void FailEverything(bool fail) { _fail = fail; }

private:
    void Note(const char* call)
    {
        {
            std::lock_guard lock(_mutex);
            _calls.emplace_back(call);
        }
        if (_fail) {
            throw DocumentDatabaseException(
                DocumentErrorCode::Internal, std::string("the server broke during a ") + call);
        }
    }

    std::unique_ptr<IDocumentBackend> _inner;
    std::mutex _mutex;
    std::vector<std::string> _calls;
    std::atomic<bool> _fail{false};
};
