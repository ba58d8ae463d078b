#pragma once

// What the point of sale calls to print a fiscal ticket on the business's fiscal printer.

#include "core/async/tasks.h"

#include <QString>

#include <stdexcept>

// The printing configuration handed to a driver; no driver reads anything from it yet.
struct FiscalPrinterConfig {};

class FiscalPrinterDriver {
public:
    virtual ~FiscalPrinterDriver() = default;
    // Prints the fiscal ticket of the sale just made, or fails with the reason to show.
    virtual async::Task<void> imprimirTicket(FiscalPrinterConfig config) = 0;
};

// The model cannot be printed on from the application; the sale itself is recorded.
class FiscalPrinterNoImplementadoException : public std::runtime_error {
public:
    explicit FiscalPrinterNoImplementadoException(const QString &etiqueta);
    const QString &etiqueta() const { return etiqueta_; }

private:
    QString etiqueta_;
};
