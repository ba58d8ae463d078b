#pragma once

#include "models/socio_model.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

// The content of a member's record, in order: the name and DNI line, the health and
// certificate notices, the memberships block, the rows to the member's check-ins, routines
// and current account, and the data sections (the consent and medical ones only when the
// member carries a medical record). Children by object name: "nombre", "lineaDni",
// "avisoSalud", "avisoApto", "servicios", "filaIngresos", "filaRutinas", "filaCuenta", and one
// QFrame per section named "seccion" with its title as accessible name.
class SocioFicha : public QWidget {
    Q_OBJECT
public:
    explicit SocioFicha(const SocioModel &socio, QWidget *parent = nullptr);

    const SocioModel &socio() const { return socio_; }

private:
    SocioModel socio_;
};

namespace socio_ficha {

// "Sin deuda" for a balance under 1 cent, else "Debe $" and the balance with two decimals.
QString textoDeCuenta(qint64 saldoCentavos);
// "Sin autorización registrada", or "Autorizó el " and the local date-time of the ISO text.
QString textoDeConsentimiento(const std::optional<QString> &consentimientoAt);

// A section's lines: label and value; only values present and not empty are shown.
struct Dato {
    QString etiqueta;
    std::optional<QString> valor;
};
// A title, a divider and one line per shown value, or "Sin datos cargados.".
QWidget *seccion(const QString &titulo, const std::vector<Dato> &datos);

} // namespace socio_ficha
