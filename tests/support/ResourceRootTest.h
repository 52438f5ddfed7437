#pragma once
// A test whose file layer searches only a folder of the test's choice, by
// default a private temporary folder. The search paths from before come back
// after the test, and the engine console is switched off again.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "TempDir.h"
#include "ConsoleCapture.h"
#include "vxConsole.h"

class ResourceRootTest : public ::testing::Test {
protected:
    // prefix: readable part of the temporary folder's name.
    explicit ResourceRootTest(const char* prefix) : m_dir(prefix) {}

    // Makes the temporary folder the root; a fatal failure when it could not be made.
    void SetUp() override;
    void TearDown() override;

    // Makes root (ending in "/") the only search path.
    void UseRoot(const std::string& root);

    // Writes a file below the temporary folder; fails the test when it cannot.
    void Put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(m_dir.write(rel, bytes)); }
    void Put(const std::string& rel, const std::vector<uint8_t>& bytes)
    {
        Put(rel, std::string(bytes.begin(), bytes.end()));
    }

    // Runs f with the engine console on and returns what it printed.
    template <class F>
    std::string Console(F f)
    {
        return CaptureConsole(f);
    }

    TempDir m_dir;

private:
    std::vector<std::string> m_savedPaths;
    bool m_rootSet = false;
};
