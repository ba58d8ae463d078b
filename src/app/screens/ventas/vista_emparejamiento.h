#pragma once

// What a phone-pairing dialog shows of its start-up, by precedence: the error line in red; a
// spinner while no pairing token is known; for a confirmed kept pairing a green phone, its
// notice and "Usar otro celular"; else the QR code of the pairing token between its two
// texts. Children by object name: "errorEmparejamiento", "progresoEmparejamiento",
// "celularEmparejado", "avisoEmparejado", "usarOtroCelular", "pasoQr", "codigoQr", "notaQr".

#include "screens/ventas/emparejamiento_celular.h"

#include <QWidget>

#include <functional>

class CodigoQrWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

class VistaEmparejamiento : public QWidget {
public:
    struct Textos {
        QString avisoEmparejado; // under the green phone
        QString notaQr;          // under the QR code, in grey
        bool esperaEmparejado = false; // a spinner under the notice while waiting for a scan
    };

    VistaEmparejamiento(Textos textos, std::function<void()> alUsarOtroCelular, QWidget *parent = nullptr);

    void mostrar(const EmparejamientoCelular::Estado &estado);

    // The QR code shown, or null.
    CodigoQrWidget *codigoQr() const;

private:
    QLabel *error_;
    QWidget *progreso_;
    QWidget *emparejado_;
    QWidget *nuevo_;
    QVBoxLayout *lugarQr_;
    CodigoQrWidget *qr_ = nullptr;
};
