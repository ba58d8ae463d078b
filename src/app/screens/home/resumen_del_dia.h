#pragma once

// The day summary at the top of the home page: the greeting with the user's first name and
// today's long date; today's sales (for who may see them) and the "Nueva Venta" button (for
// who may sell); the register, expirations and notices cards. Wide: the sales panel and the
// button share a row 3 to 2 and the cards share one 1 to 1 to 2; otherwise all are stacked.
// The greeting and the date are taken again at every redraw.
// Children by object name: "saludo", "fecha", and those of PanelVentas, BotonNuevaVenta,
// EstadoCaja, EstadoSocios and EstadoAvisos.

#include "core/navigation/app_section.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BotonNuevaVenta;
class EstadoAvisos;
class EstadoCaja;
class EstadoSocios;
class PanelVentas;
class QBoxLayout;
class QLabel;
class QTime;
namespace state {
class Consumer;
}

namespace resumen_del_dia {

// The sections that get a shortcut tile: all of `secciones` but the new sale (it has its
// own button).
std::vector<AppSectionRecord> seccionesDeAcceso(std::vector<AppSectionRecord> secciones);

// "Buen día, Ana": the greeting of the hour followed by the first word of the user's name,
// when the name (split at single spaces) has a non-empty first piece.
QString saludoPara(const QTime &hora, const std::optional<UserModel> &user);

} // namespace resumen_del_dia

class ResumenDelDia : public QWidget {
    Q_OBJECT
public:
    // `ir` pushes a page on top of the home page. `accion` (optional) goes at the right end of
    // the greeting's row; the summary takes it.
    ResumenDelDia(bool ancho, std::function<void(QWidget *)> ir, QWidget *accion = nullptr, QWidget *parent = nullptr);

    PanelVentas *panel() const { return panel_; }
    BotonNuevaVenta *boton() const { return boton_; }
    EstadoCaja *caja() const { return caja_; }
    EstadoSocios *socios() const { return socios_; }
    EstadoAvisos *avisos() const { return avisos_; }

private:
    void render();
    void armarVentas(bool conPanel, bool conBoton);

    bool ancho_;
    std::function<void(QWidget *)> ir_;
    state::Consumer *consumer_;
    QLabel *saludo_;
    QLabel *fecha_;
    QBoxLayout *ventas_;
    PanelVentas *panel_ = nullptr;
    BotonNuevaVenta *boton_ = nullptr;
    std::optional<std::pair<bool, bool>> armado_;
    EstadoCaja *caja_;
    EstadoSocios *socios_;
    EstadoAvisos *avisos_;
};
