#pragma once

#include <QStringList>
#include <QUrl>

namespace settings {

// The service's base URL: the option --api-url=<url> or the environment variable
// VELMORA_API_URL, read once at start; a built-in address otherwise.
QUrl apiBaseUrl();
void setApiBaseUrl(const QUrl &url);

// The usage-contract page: the page "/contrato" on the service's web host (the scheme, host
// and port of the base URL).
QUrl contratoUrl();

// Reads the settings from the command line and the environment (once, at start).
void readFromEnvironment(const QStringList &arguments);

} // namespace settings
