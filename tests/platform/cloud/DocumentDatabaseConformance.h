#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/DocumentDatabase.h"
#include "platform/cloud/IDocumentBackend.h"
#include "tests/support/cloud/CloudTestEnvironment.h"

// A backend under test: makes a backend whose data lives in (or is named by) a folder.
// Making a second one for the same folder must reach the same data.
struct BackendFactory {
    std::string name;
    std::function<std::unique_ptr<IDocumentBackend>(const std::filesystem::path& folder)> make;
};

inline void PrintTo(const BackendFactory& factory, std::ostream* out) { *out << factory.name; }

// What every backend must do, run through the client exactly as the game uses it.
class DocumentDatabaseConformance : public ::testing::TestWithParam<BackendFactory> {
protected:
    void SetUp() override { database = std::make_shared<DocumentDatabase>(GetParam().make(env.folder)); }

    CloudTestEnvironment env;
    std::shared_ptr<DocumentDatabase> database;
};
