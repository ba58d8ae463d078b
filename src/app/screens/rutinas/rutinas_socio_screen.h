#pragma once

// "Rutinas de <socio>": a member's routines, one card each (tapping opens its view), and for
// users who build routines the floating "Nueva rutina", which opens the editor; a routine
// saved there opens in its view. Children by object name: "nuevaRutina"; each card is a
// ListTile named "rutina".

#include <QString>
#include <QWidget>

class PaginaConEstados;
class QAbstractButton;
struct RutinaModel;
namespace state {
class Consumer;
}

class RutinasSocioScreen : public QWidget {
    Q_OBJECT
public:
    RutinasSocioScreen(QString socioId, QString socioNombre, QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    void abrir(const QString &rutinaId);
    void nueva();

    QString socioId_;
    QString socioNombre_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QAbstractButton *nueva_;
};

namespace rutinas_socio_screen {

// The card's second line: "5 ejercicios · 2 días · del 5/3/2025 · por Ana" (days only when
// more than one, date and author when known).
QString resumen(const RutinaModel &rutina);

} // namespace rutinas_socio_screen
