#pragma once

#include <QStringList>
#include <QUrl>

namespace settings {

// The service's base URL: the option --api-url=<url> or the environment variable
// VELMORA_API_URL, read once at start; a built-in address otherwise.
QUrl apiBaseUrl();
void setApiBaseUrl(const QUrl &url);

// The application key of the realtime server (23 lower-case letters and digits, the same for
// every business): the option --realtime-key=<key> or the environment variable
// VELMORA_REALTIME_KEY, read once at start; a built-in key otherwise.
QString realtimeAppKey();
void setRealtimeAppKey(const QString &key);

// The usage-contract page: the page "/contrato" on the service's web host (the scheme, host
// and port of the base URL).
QUrl contratoUrl();

// Reads the settings from the command line and the environment (once, at start).
void readFromEnvironment(const QStringList &arguments);

} // namespace settings
