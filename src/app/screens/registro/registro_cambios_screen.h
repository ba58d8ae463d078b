#pragma once

// "Registro de cambios": the business's audit trail, newest first as the service sends it,
// filtered by kind of record with a row of chips, one page at a time ("Cargar más"). Only the
// answer to the latest request is applied: a filter change or a refresh while a page loads
// drops the older answer when it arrives. The state lives in the page; nothing is cached.
// The refresh action (F5) reloads from the first page.
// Children by object name: "filas" (the entries), "cargarMas" / "reintentarPagina" / "cargandoMas"
// (the closing row), "cargando", "mensaje" and "reintentar" (the page without entries).

#include "core/async/tasks.h"
#include "core/network/paginated_response.h"
#include "models/socio_cambio_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ChipsDeEleccion;
class FilasPorClave;
class PlainLabel;
class QPushButton;
class QStackedWidget;
namespace state {
class Consumer;
}

class RegistroCambiosScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegistroCambiosScreen(QWidget *parent = nullptr);
    ~RegistroCambiosScreen() override;

    ChipsDeEleccion *chips() const { return chips_; }
    FilasPorClave *filas() const { return filas_; }
    bool cargando() const { return cargando_; }
    const std::vector<SocioCambioModel> &entradas() const { return entradas_; }
    // How many answers came after a later request began and were dropped.
    int descartadas() const { return descartadas_; }

    // Loads the first page again (reiniciar) or the page after the last one loaded.
    void cargar(bool reiniciar = true);

private:
    static async::Task<void> pedir(QPointer<RegistroCambiosScreen> self, int ticket, std::optional<QString> entidad,
                                   int pagina, bool reiniciar);
    async::Task<void> refrescar();
    void elegir(const std::optional<QString> &entidad);
    void mostrar();

    std::vector<SocioCambioModel> entradas_;
    std::optional<QString> entidad_;
    qint64 ultimaPagina_ = 0;
    bool hayMas_ = false;
    bool cargando_ = true;
    bool error_ = false;
    int contador_ = 0;
    int descartadas_ = 0;
    async::Waiters cargaTerminada_;

    state::Consumer *consumer_;
    ChipsDeEleccion *chips_;
    QStackedWidget *caras_;
    QWidget *caraVacia_;
    QWidget *spinner_;
    PlainLabel *mensaje_;
    QPushButton *reintentar_;
    FilasPorClave *filas_;
    QWidget *cierre_;
    QWidget *cargandoMas_;
    QPushButton *cargarMas_;
};
