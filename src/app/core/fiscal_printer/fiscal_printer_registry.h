#pragma once

// The fiscal printer models a business can declare, and the driver for each.

#include "core/fiscal_printer/fiscal_printer_driver.h"

#include <memory>
#include <vector>

namespace fiscal_printer_registry {

struct ModeloImpresoraFiscal {
    QString clave;    // stored as the business's "impresora_fiscal_marca"
    QString etiqueta; // shown in the profile's choice
};

// Every model, in the order the profile's choice lists them.
const std::vector<ModeloImpresoraFiscal> &modelosImpresoraFiscal();

// The label of a model key; the key itself when the table does not have it.
QString etiquetaDeModelo(const QString &clave);

// A new driver for the model. None of the models can be printed on yet: the driver's every
// print fails with FiscalPrinterNoImplementadoException naming the model. Never fails itself.
std::unique_ptr<FiscalPrinterDriver> driverParaMarca(const QString &clave);

} // namespace fiscal_printer_registry
