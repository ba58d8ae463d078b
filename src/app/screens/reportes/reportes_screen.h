#pragma once

#include "models/reporte_fila_model.h"

#include <QWidget>

#include <map>

class PaginaConEstados;
class QPushButton;
class SelectorMes;
namespace state {
class Consumer;
}

// The Reports section: the sales of one month grouped by category, brand, zone or seller.
// Grouping and month are kept for the run. Children by object name: the segments
// "rubro", "marca", "zona", "vendedor".
class ReportesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportesScreen(QWidget *parent = nullptr);

    SelectorMes *selector() const { return selector_; }
    PaginaConEstados *lista() const { return lista_; }
    QPushButton *segmento(TipoReporte tipo) const { return segmentos_.at(tipo); }

private:
    void render();

    state::Consumer *consumer_;
    std::map<TipoReporte, QPushButton *> segmentos_;
    SelectorMes *selector_;
    PaginaConEstados *lista_;
};
