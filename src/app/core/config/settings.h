#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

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

// A base URL as typed: an http or https address with a host; none for anything else.
std::optional<QUrl> parseApiBaseUrl(const QString &text);

// What the command line asked for once the settings are read.
struct ReadOutcome {
    enum Kind { run, help, refused };
    Kind kind = run;
    QString message; // refused: what is wrong, naming the setting
};

// Reads the settings from the command line and the environment (once, at start). A refused
// value leaves the settings as they were.
ReadOutcome readFromEnvironment(const QStringList &arguments);

// The settings and how to give them, as printed by --help.
QString helpText();

} // namespace settings
