#pragma once

#include "core/async/tasks.h"
#include "models/tenant_option.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The loopback listener that receives the browser's redirect at the end of a Google sign-in
// (http://127.0.0.1:8888/?token=... | ?requires_tenant_selection=1&ticket=...&tenants=... |
// ?error=...). It answers the browser with a page and hands the outcome to the slots the
// sign-in page fills. An outcome is handed on only while a browser sign-in is pending: from
// `expectSignIn` until the first outcome, at most 10 minutes; any other request gets the
// failure page and reaches no slot.
class DeepLinkService {
public:
    using TokenSlot = std::function<void(const QString &token)>;
    using TenantSelectionSlot = std::function<void(const QString &ticket, const QList<TenantOption> &tenants)>;
    using ErrorSlot = std::function<void(const QString &message)>;

    static TokenSlot onToken;
    static TenantSelectionSlot onTenantSelection;
    static ErrorSlot onError;

    // Binds 127.0.0.1:`port` for the rest of the run. Completes when bound or when binding
    // failed; never raises.
    static async::Task<void> initialize(quint16 port = 8888);
    static bool isListening();
    // Opens the window in which one outcome is accepted (the browser sign-in just started).
    static void expectSignIn();
    // The user message of an error code (the generic one for unknown codes or none).
    static QString mensajeDeError(const std::optional<QString> &code);
    // Stops listening and forgets the pending sign-in. The application never calls it.
    static void shutdown();
};
