#pragma once

// The parts of the kiosk page: the gym's brand, the keypad with its keys, and the full-page
// result of a check.

#include "models/verificacion_model.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class BusySpinner;
class PlainLabel;
class QLabel;

// The gym's logo (or the fitness icon when there is none or it cannot be had) in a square of
// 160 (large) or 72 (compact), and the gym's name under it. Children by object name:
// "logo", "nombreGimnasio".
class MarcaView : public QWidget {
    Q_OBJECT
public:
    explicit MarcaView(QWidget *parent = nullptr);

    void setMarca(const MarcaGimnasioModel &marca);
    void setGrande(bool grande);
    bool grande() const { return grande_; }
    // Whether the logo picture is drawn (else the icon).
    bool conLogo() const;

private:
    class Logo;
    Logo *logo_;
    PlainLabel *nombre_;
    bool grande_ = true;
    QString logoUrl_;
};

// One key of the keypad: 68 high, 5 around it, rounded, #232C63 (green when marked).
class TeclaKiosco : public QPushButton {
    Q_OBJECT
public:
    TeclaKiosco(const QString &texto, int tamanoLetra, QWidget *parent = nullptr);
    void setVerde(bool verde);
};

// The keypad: "Ingresá tu DNI", the typed DNI, the digit keys, backspace, "0" and
// "Ingresar". It holds no state: the page tells it what to show and hears the keys. Children
// by object name: "dni", "tecla0" … "tecla9", "borrar", "ingresar", "verificando" (the ring).
class TecladoView : public QWidget {
    Q_OBJECT
public:
    struct Acciones {
        std::function<void(QChar)> teclear;
        std::function<void()> borrar;
        std::function<void()> ingresar;
    };
    explicit TecladoView(Acciones acciones, QWidget *parent = nullptr);

    void mostrar(const QString &dni, bool verificando);

private:
    Acciones acciones_;
    QLabel *dni_;
    TeclaKiosco *ingresar_;
    BusySpinner *verificando_;
};

// The result of a check over the whole page: green approved, red refused, amber for an error,
// with the icon, the greeting, the title and the detail lines. A click anywhere calls
// `alTocar`. Children by object name: "iconoResultado" (its accessible name is the icon),
// "saludo", "tituloResultado", "detalle" (one per line).
class ResultadoView : public QWidget {
    Q_OBJECT
public:
    explicit ResultadoView(std::function<void()> alTocar, QWidget *parent = nullptr);

    // Either an answer or an error text.
    void mostrar(const std::optional<VerificacionModel> &resultado, const QString &error);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> alTocar_;
    QColor color_;
    QLabel *icono_;
    PlainLabel *saludo_;
    PlainLabel *titulo_;
    QWidget *detalles_;
};

namespace modo_ingreso_screen {

// The detail lines of an answer: for an approved one the plan, the days, the entries and the
// front-desk request; for a refused one the reason and "Pasá por recepción.".
QStringList detalles(const VerificacionModel &resultado);
// The detail lines of an error: the error and "Pasá por recepción.".
QStringList detallesDeError(const QString &error);

} // namespace modo_ingreso_screen
