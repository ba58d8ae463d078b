#pragma once

#include "models/socio_model.h"

#include <QWidget>

#include <functional>

class ListTile;

// The row of one member in the members list: a round initial (purple while active, grey when
// not), the name, "DNI ..." (" · Inactivo"), and the health-alert and expired-certificate
// icons. Tapping it runs `alTocar`. Children by object name: "inicial", "alertaSalud",
// "aptoVencido".
class SocioTile : public QWidget {
    Q_OBJECT
public:
    SocioTile(const SocioModel &socio, std::function<void()> alTocar, QWidget *parent = nullptr);

    ListTile *tile() const { return tile_; }

private:
    ListTile *tile_;
};

namespace socio_tile {

// "DNI 30123456", with " · Inactivo" for an inactive member.
QString lineaDni(const SocioModel &socio);
// The first character of the name upper-cased; "?" for an empty name.
QString inicial(const QString &nombre);

} // namespace socio_tile
