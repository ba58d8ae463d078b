#pragma once

// The start's notices of memberships charged by card and not yet assigned, one per member:
// "Hay un servicio de … cobrado con tarjeta sin asignar…" with "Asignar", which opens that
// member's "Asignar servicio". Each stays until closed or until its charge is recorded; the
// column hides when none is left.

#include <QWidget>

#include <vector>

class AvisoFijo;
namespace state {
class Consumer;
}

class AvisosDeMembresias : public QWidget {
    Q_OBJECT
public:
    explicit AvisosDeMembresias(QWidget *parent = nullptr);

    std::vector<AvisoFijo *> avisos() const;

private:
    void quitarResueltos();

    state::Consumer *consumer_;
};
