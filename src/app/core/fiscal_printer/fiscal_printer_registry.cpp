/*
 * Keeps the table of fiscal printer models and hands out a driver for any key. driverParaMarca
 * resolves the key to a label, the driver stores it, and imprimirTicket throws it inside the
 * exception, so the user reads which model is unsupported.
 */
#include "core/fiscal_printer/fiscal_printer_registry.h"

// The label is kept apart from the message so that callers can read it without parsing the text.
FiscalPrinterNoImplementadoException::FiscalPrinterNoImplementadoException(const QString &etiqueta)
    : std::runtime_error((QStringLiteral("Todavía no hay soporte para imprimir en ") + etiqueta +
                          QStringLiteral(". La venta se registró igual, pero el ticket fiscal hay que emitirlo "
                                         "por fuera de la app por ahora."))
                             .toStdString()),
      etiqueta_(etiqueta) {}

namespace fiscal_printer_registry {

namespace {

// The only driver there is: it prints nothing.
class SinImplementar final : public FiscalPrinterDriver {
public:
    explicit SinImplementar(QString etiqueta) : etiqueta_(std::move(etiqueta)) {}
    async::Task<void> imprimirTicket(FiscalPrinterConfig) override {
        throw FiscalPrinterNoImplementadoException(etiqueta_);
        // Never reached, but it makes the function a coroutine: the exception is raised inside the
        // task instead of as an ordinary throw from the call.
        co_return;
    }

private:
    QString etiqueta_;
};

} // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid. The keys
// are stored with each business: renaming one would make etiquetaDeModelo show the bare old key
// for those already saved. The general choices stay at the end of the list.
const std::vector<ModeloImpresoraFiscal> &modelosImpresoraFiscal() {
    static const std::vector<ModeloImpresoraFiscal> modelos{
        {QStringLiteral("crams_gx_9000"), QStringLiteral("Crams GX-9000 (impresora)")},
        {QStringLiteral("epson_tm_t900fa"), QStringLiteral("Epson TM-T900FA (impresora)")},
        {QStringLiteral("hasar_p_has_5100_far"), QStringLiteral("Hasar P-HAS-5100-FAR (impresora)")},
        {QStringLiteral("hasar_smh_pt_1000f"), QStringLiteral("Hasar SMH/PT-1000F (impresora)")},
        {QStringLiteral("hasar_smh_pt_250f"), QStringLiteral("Hasar SMH/PT-250F (impresora)")},
        {QStringLiteral("moretti_genesis"), QStringLiteral("Moretti Génesis (impresora)")},
        {QStringLiteral("sam4s_ellix_40f"), QStringLiteral("Sam4s Ellix 40F (impresora)")},
        {QStringLiteral("hasar_p_has_6100_far"), QStringLiteral("Hasar P-HAS-6100-FAR (caja registradora)")},
        {QStringLiteral("kretz_lega_100_tea"), QStringLiteral("Kretz Lega 100 TEA (caja registradora)")},
        {QStringLiteral("kretz_num_100_tea"), QStringLiteral("Kretz Num 100 TEA (caja registradora)")},
        {QStringLiteral("moretti_cr_kinder"), QStringLiteral("Moretti CR Kinder (caja registradora)")},
        {QStringLiteral("sam4s_nr_330f"), QStringLiteral("Sam4s NR-330F (caja registradora)")},
        {QStringLiteral("hasar"), QStringLiteral("Hasar (otro modelo)")},
        {QStringLiteral("epson"), QStringLiteral("Epson (otro modelo)")},
        {QStringLiteral("custom"), QStringLiteral("Custom")},
        {QStringLiteral("otra"), QStringLiteral("Otra marca o modelo")},
    };
    return modelos;
}

// The comparison is exact and case-sensitive: "epson" gives "Epson (otro modelo)", while "Epson"
// is not found and comes back unchanged.
QString etiquetaDeModelo(const QString &clave) {
    for (const auto &m : modelosImpresoraFiscal())
        if (m.clave == clave) return m.etiqueta;
    return clave;
}

// An unknown key still gets a driver, with the key itself as the label in its message. The caller
// owns the returned object.
std::unique_ptr<FiscalPrinterDriver> driverParaMarca(const QString &clave) {
    return std::make_unique<SinImplementar>(etiquetaDeModelo(clave));
}

} // namespace fiscal_printer_registry
