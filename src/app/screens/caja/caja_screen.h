#pragma once

// The cash register of this computer, the page of the section "Caja": whether a register is
// open, its summary by payment method, and opening, cash movements and closing through the
// register dialogs. Title-row actions: "Dispositivos" (administrators), "Historial" and the
// refresh (F5). While an action runs its buttons are disabled.
// The body is a PaginaConEstados whose data face is updated in place: a busy flip or a new
// summary keeps the widgets. Children by object name: "cargando", "mensaje", "contenidoCaja",
// "pendienteSync", "resumenCard", "sinCaja", "registrarMovimiento", "cerrarCaja", "abrirCaja",
// "dispositivos", "historial".

#include "core/async/tasks.h"
#include "controllers/caja_inciertas.h"
#include "core/offline/escritura_unica.h"

#include <QWidget>

#include <exception>

class AppScaffold;
class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

class CajaScreen : public QWidget {
public:
    explicit CajaScreen(QWidget *parent = nullptr);

    bool isBusy() const { return !enCurso_.isEmpty(); }
    AppScaffold *scaffold() const { return scaffold_; }

private:
    struct Permisos {
        bool abrir = false;
        bool actualizar = false;
        bool admin = false;
    };

    void render();

    void abrirCaja();
    // A kept movement comes first: sent again while its register is this one, else only
    // discarded; then a new movement of `caja`.
    void registrarMovimiento(const CajaModel &caja);
    void nuevoMovimiento(const CajaModel &caja);
    async::Task<void> ofrecerDescartar(EscrituraIncierta pendiente, caja_inciertas::Lugar lugar, CajaModel caja);
    void cerrarCaja(const CajaModel &caja);
    // Runs one action with the busy flag set and its button (by name) busy; a failure is
    // shown as a message.
    void ejecutar(const QString &boton, async::Task<void> accion);
    async::Task<void> abrirConMonto(IntencionDeEscritura intencion, qint64 montoInicial);
    async::Task<void> moverConMonto(IntencionDeEscritura intencion, qint64 monto, QString nota, QString tipo);
    // An opening or a movement of unknown outcome, sent again under its id.
    async::Task<void> reenviar(EscrituraIncierta pendiente);
    async::Task<void> cerrarConMonto(qint64 montoFinalDeclarado);
    async::Task<void> refrescar();
    void mostrarError(std::exception_ptr error);
    void setEnCurso(const QString &boton);

    state::Consumer *consumer_;
    AppScaffold *scaffold_;
    IconButton *dispositivos_;
    PaginaConEstados *pagina_;
    QString enCurso_; // the name of the button whose request runs; empty when none
};
