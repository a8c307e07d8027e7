#pragma once

#include "platform/net/http_client.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/test_environment.h"

// A test with its own program folder and a local plain-HTTP server that requests may reach.
class LoopbackHttpTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        net::SetLoopbackHttpAllowed(true);
    }
    void TearDown() override {
        net::SetLoopbackHttpAllowed(false);
        ProgramFolderTest::TearDown();
    }

    LocalHttpServer server_;
};
