#pragma once

// The offscreen application fixture: fake native services, the scripted central service, a
// container of its own (with the test's overrides) made current for the widgets, and an
// application data directory of its own (so the local database is a fresh temporary file).

#include "fake_platform.h"
#include "fake_service.h"
#include "run_sync.h"
#include "screenshot.h"

#include "core/state/state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace test {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Overrides for this test's container; read once in SetUp.
    virtual std::vector<state::Override> overrides() { return {}; }

    state::ProviderContainer &container() { return *container_; }
    // Makes a new container (after changing the overrides, say), dropping the old one.
    void resetContainer();

    FakePlatform fakes;
    FakeService service;

private:
    QTemporaryDir dataHome_;
    QByteArray previousDataHome_;
    std::unique_ptr<state::ProviderContainer> container_;
    std::unique_ptr<state::ProviderScope> scope_;
};

} // namespace test
