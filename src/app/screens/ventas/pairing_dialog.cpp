/*
 * Extends the pairing dialog with a list of the codes scanned while it is open. Each code starts
 * its own lookup in buscarYAgregar, which adds a found article to the cart and reports the outcome
 * through agregarLinea. The list widget is the only store of those lines, and mostrar decides from
 * it and from the pairing state whether the list is visible.
 */
#include "screens/ventas/pairing_dialog.h"

#include "controllers/cart_controller.h"
#include "core/state/state.h"
#include "providers/articulos_providers.h"
#include "services/articulos_repository.h"

#include <QFrame>
#include <QListWidget>

PairingDialog::PairingDialog(QWidget *parent, std::shared_ptr<ReverbClient> cliente)
    : DialogoDeEmparejamiento(
          {.dialogo = {.titulo = QStringLiteral("Emparejar celular"), .confirmar = QStringLiteral("Listo"),
                       .nombreConfirmar = QStringLiteral("listo"), .cancelar = QString(), .anchoMinimo = 0,
                       .cerrarAlTocarFuera = true},
           .prefijoError = QStringLiteral("No pudimos iniciar el emparejamiento: "),
           .textos = {.avisoEmparejado = QStringLiteral("Celular ya emparejado — escaneá y se agrega solo al carrito."),
                      .notaQr = QStringLiteral("Queda emparejado para todo el día — no hace falta volver a escanear.")},
           .cliente = std::move(cliente)},
          parent) {
    setObjectName(QStringLiteral("pairingDialog"));
    divisor_ = new QFrame;
    divisor_->setFrameShape(QFrame::HLine);
    divisor_->setFrameShadow(QFrame::Plain);
    agregar(divisor_);
    lineas_ = new QListWidget;
    lineas_->setObjectName(QStringLiteral("lineasEscaneadas"));
    lineas_->setFixedSize(320, 120);
    lineas_->setFrameShape(QFrame::NoFrame);
    lineas_->setSelectionMode(QAbstractItemView::NoSelection);
    lineas_->setFocusPolicy(Qt::NoFocus);
    agregar(lineas_);
    // Called only once both widgets exist, since this override uses them. A virtual call made
    // during the base constructor would not reach it.
    mostrar();
}

PairingDialog *PairingDialog::abrir(QWidget *parent, std::shared_ptr<ReverbClient> cliente) {
    auto *dialog = new PairingDialog(parent, std::move(cliente));
    FormDialog::abrir(dialog, {});
    return dialog;
}

QStringList PairingDialog::lineas() const {
    QStringList todas;
    for (int i = 0; i < lineas_->count(); ++i) todas << lineas_->item(i)->text();
    return todas;
}

void PairingDialog::alReiniciar() { lineas_->clear(); }

void PairingDialog::onCodigoEscaneado(const QString &codigo) { async::detach(buscarYAgregar(codigo)); }

// Takes the code by value, because the caller's reference may end while the lookup waits. Codes
// scanned in quick succession are looked up side by side, so their lines follow the order of the
// answers.
async::Task<void> PairingDialog::buscarYAgregar(QString codigo) {
    auto alive = async::guard(this);
    std::shared_ptr<ArticulosRepository> repository =
        state::container().read(articulos_providers::articulosRepositoryProvider);
    std::optional<ProductoLookupResult> encontrado;
    bool fallo = false;
    try {
        encontrado = co_await repository->buscarPorCodigo(codigo);
    } catch (...) {
        fallo = true;
    }
    // An answer that arrives after closing is dropped: the article is not added to the cart and no
    // line is written.
    if (!alive || !alive->isVisible()) co_return;
    if (fallo) {
        agregarLinea(QStringLiteral("✗ ") + codigo + QStringLiteral(" — error al buscar"));
    } else if (encontrado && encontrado->esArticuloPropio()) {
        // The result of agregar chooses the line: true gives the article's description, false
        // gives the code with the message that the total is too large.
        if (state::container().read(cart_controller::cartProvider.notifier())->agregar(*encontrado->articulo))
            agregarLinea(QStringLiteral("✓ ") + encontrado->articulo->descripcion);
        else
            agregarLinea(QStringLiteral("✗ ") + codigo + QStringLiteral(" — ") + cart_controller::totalDemasiadoGrande);
    } else {
        // Reached when nothing was found and also when the result is not an article of its own, as
        // neither can go into the cart.
        agregarLinea(QStringLiteral("✗ ") + codigo + QStringLiteral(" — no encontrado, cargalo primero"));
    }
}

void PairingDialog::agregarLinea(const QString &linea) {
    lineas_->insertItem(0, linea);
    // Makes the list appear with its first line.
    mostrar();
}

void PairingDialog::mostrar() {
    // The list needs at least one line, no error and a pairing token. After alReiniciar empties
    // it, the next call hides it along with the divider.
    const bool conLineas = lineas_->count() > 0 && !estado().error && estado().pairingToken.has_value();
    divisor_->setVisible(conLineas);
    lineas_->setVisible(conLineas);
    DialogoDeEmparejamiento::mostrar();
}
