#pragma once

// The four contents of the sales screen, each following its own providers and showing its own
// failure:
//  - OperacionesContent: the state filter chips ("Todas", "Completadas", "Anuladas"), the
//    "Cobros con Point" button and the first page of sales (a row opens the sale's detail);
//  - EstadisticasContent: a card per period ("Hoy", "Esta semana", "Este mes", "Este año")
//    with its total, its count and the amounts per payment method; nothing on a failure;
//  - ProductosContent: the period chips ("Hoy", "Este mes", "Este año") and the best sellers;
//  - TendenciaMensualContent: the monthly totals as bars (see BarrasMensuales).

#include "models/ventas_estadisticas_model.h"

#include <QWidget>

class ChipsDeEleccion;
class PaginaConEstados;
class QVBoxLayout;
namespace state {
class Consumer;
}

class OperacionesContent : public QWidget {
    Q_OBJECT
public:
    explicit OperacionesContent(QWidget *parent = nullptr);
    PaginaConEstados *lista() const { return lista_; }
    ChipsDeEleccion *chips() const { return chips_; }

private:
    void render();
    void abrirVenta(const QString &id);

    state::Consumer *consumer_;
    ChipsDeEleccion *chips_;
    PaginaConEstados *lista_;
    // The filter of the sales shown: another filter's list loads with the spinner.
    std::optional<std::optional<QString>> filtroMostrado_;
};

class EstadisticasContent : public QWidget {
    Q_OBJECT
public:
    explicit EstadisticasContent(QWidget *parent = nullptr);

    // "Efectivo" $0.00, "Tarjeta", "Cta. cte." always; the others only above 0.
    static std::vector<std::pair<QString, qint64>> desglose(const VentaResumenPeriodo &periodo);

private:
    void render();

    state::Consumer *consumer_;
    QWidget *spinner_;
    QWidget *tarjetas_ = nullptr;
    QVBoxLayout *columna_;
    std::optional<VentasEstadisticasModel> mostradas_;
};

class ProductosContent : public QWidget {
    Q_OBJECT
public:
    explicit ProductosContent(QWidget *parent = nullptr);
    PaginaConEstados *lista() const { return lista_; }
    ChipsDeEleccion *chips() const { return chips_; }

private:
    void render();

    state::Consumer *consumer_;
    ChipsDeEleccion *chips_;
    PaginaConEstados *lista_;
};

class BarrasMensuales;

class TendenciaMensualContent : public QWidget {
    Q_OBJECT
public:
    explicit TendenciaMensualContent(QWidget *parent = nullptr);
    PaginaConEstados *estado() const { return estado_; }
    BarrasMensuales *barras() const { return barras_; }

private:
    void render();

    state::Consumer *consumer_;
    PaginaConEstados *estado_;
    BarrasMensuales *barras_;
};
