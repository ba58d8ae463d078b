/*
 * Fills a column with a notice for each card charge still lacking its assignment, and takes the
 * notices away as those charges are resolved. The constructor makes them from the state as it
 * stands; after that the listener only removes. Which notices are left is read from their hidden
 * flags, and the column's own visibility follows from that.
 */
#include "screens/home/avisos_de_membresias.h"

#include "controllers/cobro_membresia.h"
#include "core/state/state.h"
#include "core/widgets/aviso_fijo.h"
#include "screens/servicios/asignar_servicio_screen.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Name of the property that ties a notice to its member, so quitarResueltos() can find the charge
// again.
constexpr char kSocio[] = "socioId";

// Money taken on a card for the member's plan, and the plan not yet assigned.
bool cobradoSinAsignar(const CobroMembresia &cobro) {
    // A missing order id rules the charge out, and so does the literal "manual".
    return cobro.ordenId && *cobro.ordenId != QLatin1String("manual");
}

} // namespace

AvisosDeMembresias::AvisosDeMembresias(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("avisosDeMembresias"));
    consumer_ = new state::Consumer(this, [] {});
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 8, 16, 0);
    v->setSpacing(8);
    const QPointer<AvisosDeMembresias> self(this);
    for (const auto &[socioId, cobro] : consumer_->read(cobro_membresia::cobrosMembresiaProvider)) {
        if (!cobradoSinAsignar(cobro)) continue;
        const QString quien = cobro.socioNombre && !cobro.socioNombre->isEmpty()
                                  ? QStringLiteral(" de ") + *cobro.socioNombre
                                  : QString();
        auto *aviso = new AvisoFijo(
            QStringLiteral("credit_card"),
            QStringLiteral("Hay un servicio%1 cobrado con tarjeta sin asignar: tocá Asignar para terminarlo. No se "
                           "vuelve a cobrar.")
                .arg(quien),
            {QStringLiteral("Asignar"), [self, id = socioId] {
                 if (self) asignar_servicio_screen::abrirDelSocio(self, id);
             }});
        aviso->setProperty(kSocio, socioId);
        connect(aviso, &AvisoFijo::descartado, this, [this] { setVisible(!avisos().empty()); });
        v->addWidget(aviso);
    }
    consumer_->listen<std::map<QString, CobroMembresia>>(
        cobro_membresia::cobrosMembresiaProvider,
        [this](const std::map<QString, CobroMembresia> *, const std::map<QString, CobroMembresia> &) {
            quitarResueltos();
        });
    if (avisos().empty()) hide();
}

std::vector<AvisoFijo *> AvisosDeMembresias::avisos() const {
    std::vector<AvisoFijo *> out;
    // isHidden() and not !isVisible(): until the column is on screen its children are not visible,
    // and the constructor would hide it with notices still in it.
    for (AvisoFijo *a : findChildren<AvisoFijo *>(QString(), Qt::FindDirectChildrenOnly))
        if (!a->isHidden()) out.push_back(a);
    return out;
}

void AvisosDeMembresias::quitarResueltos() {
    const auto cobros = consumer_->read(cobro_membresia::cobrosMembresiaProvider);
    for (AvisoFijo *aviso : avisos()) {
        const auto cobro = cobros.find(aviso->property(kSocio).toString());
        if (cobro != cobros.end() && cobradoSinAsignar(cobro->second)) continue;
        // Hidden first because deleteLater() waits for the event loop: avisos() below would
        // otherwise still count it and keep an empty column showing.
        aviso->hide();
        aviso->deleteLater();
    }
    setVisible(!avisos().empty());
}
