/*
 * Checks how settings are looked up: the environment first, then config/app.json under the
 * packaged data folder, then the caller's default. Each test gets a folder of its own, writes a
 * file there when it needs one, and reads values back through AppConfig or CloudFaults. The file
 * is kept between lookups, so a test that replaces it must reload, while a changed environment
 * variable counts at the next lookup. The failure tests ask for an exception whose text names the
 * file or key at fault, rather than a silent default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/cloud/CloudFaults.h"
#include "platform/core/AppConfig.h"
#include "platform/core/JsonText.h"
#include "platform/core/Paths.h"

namespace {

// Points the packaged data path at a temporary folder named after the run's seed and the test, so
// tests of one run do not share a file.
class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
            ("brimvale-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "config");
        Paths::SetPackagedDataPath(folder);
        // Drops what an earlier test loaded, now that the path has changed.
        AppConfig::Reload();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& json)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Reload.
        std::ofstream(folder / "config" / "app.json") << json;
        AppConfig::Reload();
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(AppConfigTest, KeysNameTheirEnvironmentVariables)
{
    EXPECT_EQ(AppConfig::EnvironmentName("cloud.backend"), "BRIMVALE_CLOUD_BACKEND");
    // A dot becomes an underscore and a capital inside a part starts a new word, so latencySeconds
    // gives LATENCY_SECONDS after the program's prefix.
    EXPECT_EQ(AppConfig::EnvironmentName("cloud.latencySeconds"), "BRIMVALE_CLOUD_LATENCY_SECONDS");
    EXPECT_EQ(AppConfig::EnvironmentName("ads.androidBannerId"), "BRIMVALE_ADS_ANDROID_BANNER_ID");
}

TEST_F(AppConfigTest, ValuesComeFromTheFileUnlessTheEnvironmentSaysOtherwise)
{
    Write(R"({"cloud": {"backend": "embedded", "latencySeconds": 1.5, "unreachable": true}})");
    EXPECT_EQ(AppConfig::GetString("cloud.backend", "x"), "embedded");
    EXPECT_DOUBLE_EQ(AppConfig::GetDouble("cloud.latencySeconds", 0), 1.5);
    EXPECT_TRUE(AppConfig::GetBool("cloud.unreachable", false));
    EXPECT_EQ(AppConfig::GetString("cloud.missing", "fallback"), "fallback");
    // Even the first part of this path is absent, which must end in the default just as an absent
    // last part does.
    EXPECT_EQ(AppConfig::GetString("nothing.here.at.all", "fallback"), "fallback");

    // No reload follows: the variables must win over values already read from the file.
    setenv("BRIMVALE_CLOUD_BACKEND", "other", 1);
    setenv("BRIMVALE_CLOUD_UNREACHABLE", "0", 1);
    EXPECT_EQ(AppConfig::GetString("cloud.backend"), "other");
    // "0" counts as false and beats both the file's true and the default true.
    EXPECT_FALSE(AppConfig::GetBool("cloud.unreachable", true));
}

TEST_F(AppConfigTest, WithoutAFileEveryValueTakesItsDefault)
{
    EXPECT_EQ(AppConfig::GetString("cloud.backend", "embedded"), "embedded");
    EXPECT_DOUBLE_EQ(AppConfig::GetDouble("cloud.latencySeconds", 0.25), 0.25);
}

TEST_F(AppConfigTest, AFolderInPlaceOfTheFileIsAnErrorThatNamesItNotAMissingFile)
{
    // SetUp reloaded before this folder existed, so it can only be noticed when the lookup below
    // goes to the path.
    std::filesystem::create_directories(folder / "config" / "app.json");
    try {
        AppConfig::GetString("cloud.backend", "embedded");
        FAIL() << "a folder was taken for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("app.json: it is a folder"), std::string::npos) << e.what();
    }
}

TEST_F(AppConfigTest, AMalformedFileOrValueIsAnErrorThatNamesIt)
{
    // The closing braces are left out. Write also reloads, outside the try, so the error has to
    // come from the lookup and not from Reload.
    Write(R"({"cloud": {"backend": 3)");
    try {
        AppConfig::GetString("cloud.backend");
        FAIL() << "a malformed file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("app.json"), std::string::npos) << e.what();
    }
    // Well-formed this time, but a number where text is asked for: it must throw, not turn into
    // "3".
    Write(R"({"cloud": {"backend": 3}})");
    EXPECT_THROW(AppConfig::GetString("cloud.backend"), std::runtime_error);
    setenv("BRIMVALE_CLOUD_UNREACHABLE", "maybe", 1);
    EXPECT_THROW(AppConfig::GetBool("cloud.unreachable", false), std::runtime_error);
}

TEST_F(AppConfigTest, AValueOutsideItsRangeIsRefusedNamingTheKey)
{
    Write(R"({"cloud": {"latencySeconds": -1}})");
    try {
        CloudFaults::FromConfig();
        FAIL() << "a negative latency was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cloud.latencySeconds"), std::string::npos) << e.what();
    }
    // The variable hides the file's -1, so this shows that the range also holds for values from
    // the environment.
    setenv("BRIMVALE_CLOUD_LATENCY_SECONDS", "-0.5", 1);
    EXPECT_THROW(CloudFaults::FromConfig(), std::runtime_error);
    // Infinity stays: a server that never answers.
    setenv("BRIMVALE_CLOUD_LATENCY_SECONDS", "inf", 1);
    EXPECT_TRUE(std::isinf(CloudFaults::FromConfig().latencySeconds));
    unsetenv("BRIMVALE_CLOUD_LATENCY_SECONDS");
    // The key is absent, so the default 2 comes back, within the bounds 0 and 5.
    EXPECT_DOUBLE_EQ(AppConfig::GetDouble("cloud.missing", 2, 0, 5), 2);
}

TEST_F(AppConfigTest, NestingBeyondAnyRealFileIsRefusedNamingTheFile)
{
    // The brackets balance, so depth alone is wrong with this text. Its 400,000 or so bytes must
    // stay under the size limit, or the other refusal would come first.
    Write(R"({"cloud": {"backend": )" + std::string(200000, '[') + std::string(200000, ']') + "}}");
    try {
        AppConfig::GetString("cloud.backend");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("app.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
    }
}

TEST_F(AppConfigTest, AFileLargerThanAnyRealOneIsRefusedNamingTheFile)
{
    // Trailing spaces are legal in JSON, so only the size can be refused: the 34 bytes of text put
    // the file that far over the limit.
    Write(R"({"cloud": {"backend": "embedded"}})" + std::string(JsonText::MAX_FILE_BYTES, ' '));
    try {
        AppConfig::GetString("cloud.backend");
        FAIL() << "an oversized file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("app.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
}
