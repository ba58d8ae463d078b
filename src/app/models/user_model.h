#pragma once

// The signed-in user as the service describes it: identity, roles and permission keys in the
// current business, and a few settings of that business. Immutable: a refresh builds a new one.

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>

struct UserModel {
    std::optional<QString> contratoPendiente; // usage-contract version still to accept
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    QStringList roles;     // role slugs
    QStringList roleNames; // in the same order
    QStringList permissions;
    // From the "tenant" object; none when it is missing or null.
    std::optional<QString> tenantId; // its "id", text or integer (as text); none of another kind
    std::optional<QString> nombreComercio;
    std::optional<QString> logoUrl;
    std::optional<QString> impresoraFiscalMarca;
    std::optional<QString> impresoraFiscalPuerto;
    std::optional<qint64> impresoraFiscalBaudRate;
    // Not read from the answer: the business chosen at sign-in, for users of several, kept for
    // the session; and whether this is the local copy of a start without connection, not yet
    // confirmed by the service.
    std::optional<QString> tenantElegido;
    bool sinVerificar = false;

    // Strict: a missing required key, a value of another type or a list element that is not
    // an object fails with json_read::TypeError.
    static UserModel fromJson(const Json &json);

    // The role names joined with ", "; empty without roles.
    QString displayRole() const;
    // True for the business administrator ("admin_comercio").
    bool hasRole() const;
    // The administrator passes every key; anyone else needs the exact key.
    bool hasPermission(const QString &key) const;

    bool operator==(const UserModel &) const = default;
};
