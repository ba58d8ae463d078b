/*
 * Builds the address of the Google sign-in on the service, opens the sign-in window of
 * DeepLinkService and asks the system to show the address.
 */
#include "services/google_auth_service.h"

#include "core/config/settings.h"
#include "core/platform/platform.h"
#include "services/deep_link_service.h"

#include <QUrlQuery>

async::Task<void> GoogleAuthService::signInDesktop() {
    QUrl url = settings::apiBaseUrl();
    // Appended to the existing path, so a prefix in the base address is kept.
    url.setPath(url.path() + QStringLiteral("/auth/google/redirect"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("producto"), QStringLiteral("gimnasio"));
    url.setQuery(query);
    // Comes before the launch, so that even a very quick redirect finds the window open.
    DeepLinkService::expectSignIn();
    try {
        co_await platform::require(platform::services().urlLauncher, "apertura de enlaces").open(url);
    } catch (...) {
    }
}
