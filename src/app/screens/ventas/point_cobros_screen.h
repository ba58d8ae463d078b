#pragma once

// "Cobros con Point": the charges made on the business's Point terminals, page by page in the
// service's order, filtered by state ("Todos", "Aprobados", ..., "Sin venta"). The list ends
// with "Cargar más" while the service has more pages, or "Reintentar" after a failed page; the
// refresh action (and F5) loads the first page again. Only the answer of the load started last
// counts: a page of an earlier filter or an earlier refresh that arrives later is dropped. A
// charge of a sale opens the sale's detail.
//
// Children by object name: "actualizar" (the refresh action's button), "cargarMas",
// "reintentarPagina", "cargandoPagina" (the footer), and those of PaginaConEstados.

#include "core/async/tasks.h"
#include "models/point_cobro_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class ChipsDeEleccion;
class FilasPorClave;
class PaginaConEstados;
class QPushButton;
class RefreshAction;
namespace state {
class Consumer;
}

class PointCobrosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PointCobrosScreen(QWidget *parent = nullptr);

    // The filter key ("aprobado", ..., "sin_venta") and the query it sends.
    static std::optional<QString> estadoDelFiltro(const std::optional<QString> &filtro);

    PaginaConEstados *pagina() const { return pagina_; }
    FilasPorClave *filas() const { return filas_; }
    ChipsDeEleccion *chips() const { return chips_; }
    const std::vector<PointCobroModel> &cobros() const { return cobros_; }
    // Answers received, used or dropped.
    int respuestas() const { return respuestas_; }

private:
    // Loads the first page anew, or the page after the last one received.
    async::Task<void> cargar(bool reiniciar = true);
    void elegirFiltro(const std::optional<QString> &filtro);
    void mostrar();
    void abrirVenta(const QString &ventaId);

    std::vector<PointCobroModel> cobros_;
    std::optional<QString> filtro_;
    qint64 paginaRecibida_ = 0;
    bool hayMas_ = false;
    bool cargando_ = true;
    bool fallo_ = false;
    quint64 generacion_ = 0;
    int respuestas_ = 0;
    std::exception_ptr ultimoError_;

    state::Consumer *consumer_;
    ChipsDeEleccion *chips_;
    PaginaConEstados *pagina_;
    QWidget *lista_;
    FilasPorClave *filas_;
    QWidget *pie_;
    QPushButton *cargarMas_;
    QPushButton *reintentarPagina_;
    QWidget *cargandoPagina_;
    RefreshAction *refresh_;
};
