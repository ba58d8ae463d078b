#pragma once

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

class ChipsDeEleccion;
class PaginaConEstados;
class SelectorSegmentado;
namespace state {
class Consumer;
}

// The "Vencimientos" section: members whose plan is about to expire or has expired, and members
// who have not come for 7, 14 or 30 days, each with a WhatsApp link when the member has a
// phone. A row opens the member's record; when it closes the lists are asked again. Children by
// object name: "segmentos" (with "por_vencer", "vencidos", "ausentes"), "ventana" (the day
// chips), "actualizar" (also F5).
class VencimientosScreen : public QWidget {
    Q_OBJECT
public:
    explicit VencimientosScreen(QWidget *parent = nullptr);

    const QString &pestana() const { return pestana_; }
    int ventana() const { return ventana_; }
    PaginaConEstados *lista() const { return lista_; }

    void elegirPestana(const QString &pestana);
    void elegirVentana(int dias);

private:
    void render();
    async::Task<void> refrescar();
    void abrirFicha(const QString &socioId, bool vencimiento);
    void escribir(const QString &url);

    state::Consumer *consumer_;
    SelectorSegmentado *segmentos_;
    QWidget *filaVentana_;
    ChipsDeEleccion *ventanas_;
    PaginaConEstados *lista_;
    QString pestana_ = QStringLiteral("por_vencer");
    int ventana_ = 14;
};
