#pragma once

#include "core/async/tasks.h"
#include "models/ingreso_model.h"
#include "models/socio_model.h"

#include <QWidget>

#include <vector>

class FilasPorClave;
class PaginaConEstados;
class QPushButton;
class QWidget;
namespace state {
class Consumer;
}

// "Entradas de …": every check-in of one member, newest pages loaded on demand ("Cargar más").
// The page keeps its own list; a reload starts again from page 1 and an answer to an older load
// is dropped. Children by object name: "entradas" (the rows), "pie" (the footer row),
// "cargarMas", "reintentarPie",
// "actualizar" (also F5); rows are ListTiles.
class SocioIngresosScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocioIngresosScreen(SocioModel socio, QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }
    const std::vector<IngresoModel> &ingresos() const { return ingresos_; }
    bool cargando() const { return cargando_; }
    // Answers dropped because a later load had begun.
    int descartadas() const { return descartadas_; }

    // Page 1 afresh (`reiniciar`), or the page after the last one loaded.
    async::Task<void> cargar(bool reiniciar = true);

private:
    void mostrar();

    SocioModel socio_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QWidget *contenido_;
    FilasPorClave *filas_;
    QWidget *pie_;
    QWidget *spinnerPie_;
    QPushButton *masPie_;
    std::vector<IngresoModel> ingresos_;
    qint64 ultimaPagina_ = 0;
    bool hayMas_ = false;
    bool cargando_ = true;
    bool error_ = false;
    quint64 generacion_ = 0; // grows with every load; only the latest one's answer counts
    int descartadas_ = 0;
};
