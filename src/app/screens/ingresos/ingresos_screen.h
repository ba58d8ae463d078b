#pragma once

#include "core/async/tasks.h"
#include "providers/ingresos_providers.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class ChipsDeEleccion;
class IconButton;
class PaginaConEstados;
class QLabel;
class QPushButton;
namespace async {
class TimerHandle;
}
namespace state {
class Consumer;
}

// The "Ingresos" section: one day's check-ins (today at first) with the date chip, the filter
// chips, the service's counts and one row per check-in. While today is shown the list is
// asked again every 20 s. Administrators get the settings action. Children by object name:
// "fecha" (the date chip), "conteos", "configurar", "actualizar" (also F5).
class IngresosScreen : public QWidget {
    Q_OBJECT
public:
    explicit IngresosScreen(QWidget *parent = nullptr);
    ~IngresosScreen() override;

    PaginaConEstados *lista() const { return lista_; }
    IngresosClave clave() const;
    // Shows `dia`; today's date (or none) returns to the live list.
    void elegirDia(std::optional<QDate> dia);

private:
    void render();
    void elegirFecha();
    async::Task<void> refrescar();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
    QPushButton *fecha_;
    ChipsDeEleccion *filtros_;
    QLabel *conteos_;
    IconButton *configurar_;
    QString filtro_ = QStringLiteral("todos");
    std::optional<QDate> dia_;
    std::unique_ptr<async::TimerHandle> timer_;
};

namespace ingresos_screen {
// The local calendar date as YYYY-MM-DD.
QString aFechaApi(QDate dia);
// Today on the local calendar.
QDate hoy();
} // namespace ingresos_screen
