/*
 * Turns typing into delayed, numbered searches. A change of text drops the waiting timer;
 * non-blank text starts a new one that ends in the subclass's buscar(), and blank text empties the
 * results at once. The subclass brackets its request with empezarBusqueda() and
 * terminarBusqueda(), whose shared counter lets only the newest search finish.
 */
#include "core/widgets/buscador_dialog.h"

#include "core/async/timers.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"

#include <QLineEdit>
#include <QScrollArea>

using namespace std::chrono_literals;

namespace {
constexpr auto kEsperaTipeoBuscador = 350ms;
}

BuscadorDialog::BuscadorDialog(const Busqueda &busqueda, QWidget *parent)
    : FormDialog({.titulo = busqueda.titulo, .confirmar = QString(), .anchoMinimo = 0,
                  .cerrarAlTocarFuera = busqueda.cerrarAlTocarFuera},
                 parent) {
    setFixedWidth(400 + 48);
    spinner_ = new BusySpinner(palette::primary, 18, 2);
    campo_ = new AppTextField({.label = busqueda.etiqueta, .suffix = spinner_, .leadingIcon = QStringLiteral("search")});
    campo_->setObjectName(busqueda.nombreCampo);
    spinner_->hide(); // shown while a search runs
    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, &BuscadorDialog::alCambiar);

    lista_ = new ListaConVacio(QStringLiteral("Buscá para ver resultados"), QStringLiteral("sinResultados"),
                               FilasPorClave::Construccion::aDemanda);
    lista_->desplazable()->setObjectName(QStringLiteral("resultados"));
    lista_->setFixedHeight(280);
    agregar(campo_);
    agregar(lista_);
    enfocarAlAbrir(campo_->lineEdit());
}

// Defined here because the header only forward-declares TimerHandle, and unique_ptr needs the full
// type to delete it.
BuscadorDialog::~BuscadorDialog() { pendiente_.reset(); }

void BuscadorDialog::alCambiar(const QString &texto) {
    // This drops only the wait: a search already running keeps its number and may still show its
    // results until the next one starts or the text goes blank.
    pendiente_.reset();
    if (texto.trimmed().isEmpty()) {
        ++busquedaActual_; // an answer still on its way no longer fits the text
        buscando_ = false;
        spinner_->hide();
        vaciar();
        return;
    }
    pendiente_ = async::singleShot(kEsperaTipeoBuscador, [this, texto] {
        pendiente_.reset();
        buscar(texto);
    });
}

int BuscadorDialog::empezarBusqueda() {
    buscando_ = true;
    spinner_->show();
    return ++busquedaActual_;
}

// With searches 1 and 2 both running, answer 1 gets false and leaves the spinner on; answer 2
// matches the counter and hides it.
bool BuscadorDialog::terminarBusqueda(int numero) {
    // An older answer arriving late is stale.
    if (numero != busquedaActual_) return false;
    buscando_ = false;
    spinner_->hide();
    return true;
}
