/*
 * Keeps the service address and the realtime key for the run. Both start at built-in defaults, and
 * readFromEnvironment replaces them from environment variables and then from command-line options,
 * so the option wins. It gathers values in locals and stores them only after every argument has
 * passed, so a refusal or a help request leaves the settings as they were. The accessors return
 * copies without locking, so settings should be stored before other threads read them.
 */
#include "core/config/settings.h"

#include <QProcessEnvironment>

namespace settings {
namespace {

const QString kDefaultApiUrl = QStringLiteral("https://api.velmora.app");
const QString kApiUrlOption = QStringLiteral("--api-url");
const QString kApiUrlVariable = QStringLiteral("VELMORA_API_URL");
const QString kRealtimeKeyOption = QStringLiteral("--realtime-key");
const QString kRealtimeKeyVariable = QStringLiteral("VELMORA_REALTIME_KEY");

// The static is built at first use; the reader and the setter share it through this reference.
QUrl &baseUrl() {
    static QUrl url(kDefaultApiUrl);
    return url;
}
QString &appKey() {
    static QString key(QStringLiteral("vlm7rt2q9k4x8m3p5d6w1zc"));
    return key;
}

QString refusedUrl(const QString &setting, const QString &value) {
    // %1 occurs twice and both get the setting's name. The two-argument arg() fills all places in
    // one pass, so a "%1" inside the user's value is left alone.
    return QStringLiteral("%1: \"%2\" is not a service address; give an http:// or https:// URL with a host, "
                          "for example %1=https://api.example.com")
        .arg(setting, value);
}

} // namespace

QUrl apiBaseUrl() { return baseUrl(); }

void setApiBaseUrl(const QUrl &url) { baseUrl() = url; }

QString realtimeAppKey() { return appKey(); }

void setRealtimeAppKey(const QString &key) { appKey() = key; }

QUrl contratoUrl() {
    const QUrl base = apiBaseUrl();
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(QStringLiteral("/contrato"));
    return url;
}

std::optional<QUrl> parseApiBaseUrl(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

ReadOutcome readFromEnvironment(const QStringList &arguments) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::optional<QUrl> url;
    std::optional<QString> key;
    // An empty variable counts as not set.
    if (const QString fromEnv = env.value(kApiUrlVariable); !fromEnv.isEmpty()) {
        url = parseApiBaseUrl(fromEnv);
        if (!url) return {ReadOutcome::refused, refusedUrl(kApiUrlVariable, fromEnv)};
    }
    if (const QString keyFromEnv = env.value(kRealtimeKeyVariable); !keyFromEnv.isEmpty()) key = keyFromEnv;

    // The first argument is the program's name. Of a repeated option the last value counts, and
    // arguments that match nothing here are ignored.
    for (const QString &arg : arguments.mid(1)) {
        if (arg == u"--help" || arg == u"-h") return {ReadOutcome::help, {}};
        // The next argument is never taken as the value, so a bare option is refused rather than
        // ignored.
        if (arg == kApiUrlOption || arg == kRealtimeKeyOption)
            return {ReadOutcome::refused, QStringLiteral("%1 takes its value after \"=\": %1=<value>").arg(arg)};
        if (arg.startsWith(kApiUrlOption + u'=')) {
            // The extra 1 skips the "=".
            const QString value = arg.mid(kApiUrlOption.size() + 1);
            url = parseApiBaseUrl(value);
            if (!url) return {ReadOutcome::refused, refusedUrl(kApiUrlOption, value)};
        } else if (arg.startsWith(kRealtimeKeyOption + u'=')) {
            key = arg.mid(kRealtimeKeyOption.size() + 1);
        }
    }
    if (url) setApiBaseUrl(*url);
    if (key) setRealtimeAppKey(*key);
    return {ReadOutcome::run, {}};
}

QString helpText() {
    // The names and the default address come from the constants used for reading, so the text
    // follows them when they change.
    return QStringLiteral(
               "Usage: velmora [--api-url=<url>] [--realtime-key=<key>]\n"
               "\n"
               "Settings (each read once at start; the option wins over the environment variable):\n"
               "  --api-url=<url>       the service's base URL, http:// or https:// with a host\n"
               "                        (environment: %1; default: %2)\n"
               "  --realtime-key=<key>  the realtime server's application key\n"
               "                        (environment: %3; default: built in)\n"
               "  --help                print this text and exit\n"
               "\n"
               "Derived from the base URL: the realtime server (its host; wss on port 443 for https,\n"
               "otherwise ws on port 8080) and the usage-contract page (<scheme>://<host>[:port]/contrato).\n")
        .arg(kApiUrlVariable, kDefaultApiUrl, kRealtimeKeyVariable);
}

} // namespace settings
