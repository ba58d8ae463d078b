#pragma once

// A payment intent asked of a Point terminal: its client id, made once before the first
// attempt, the terminal and the amount in cents. Kept until the service tells how it ended, so
// an intent whose creation got no answer is looked up again under the same id, never charged
// a second time.

#include <QString>

struct IntentoPoint {
    QString id;
    QString terminalId;
    qint64 monto = 0;

    bool operator==(const IntentoPoint &) const = default;
};
