/*
 * Prepares the process-wide state a test runs in and puts it back afterwards. The data directory,
 * native fakes and service address are set before the container is created.
 */
#include "app_fixture.h"

#include "core/config/settings.h"
#include "core/platform/platform.h"
#include "core/theme/fonts.h"

namespace test {

void AppFixture::SetUp() {
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    fonts::loadApplicationFonts();
    platform::setServices(fakes.services());
    settings::setApiBaseUrl(QUrl(service.baseUrl()));
    resetContainer();
}

void AppFixture::resetContainer() {
    // The scope was built on the container, so it is dropped first.
    scope_.reset();
    container_.reset();
    container_ = std::make_unique<state::ProviderContainer>(overrides());
    scope_ = std::make_unique<state::ProviderScope>(*container_);
}

void AppFixture::TearDown() {
    scope_.reset();
    if (container_) container_->dispose();
    // Lets pending events run while the disposed container still exists.
    processEvents();
    container_.reset();
    platform::setServices({});
    if (previousDataHome_.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousDataHome_);
}

} // namespace test
