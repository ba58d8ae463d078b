#pragma once

// A QR code on screen: black square modules on a transparent background, inside a margin.
//   auto *qr = new CodigoQrWidget(QStringLiteral("texto"), {.lado = 220, .margen = 10});
// The smallest symbol that holds the text, error correction L. Fails with std::runtime_error
// when the text does not fit in a QR code.

#include <QWidget>

#include <memory>

namespace codigo_qr {
struct Matriz;
}

class CodigoQrWidget : public QWidget {
public:
    struct Medidas {
        int lado = 220;  // the whole square, margin included
        int margen = 10; // on every side
    };

    CodigoQrWidget(const QString &texto, Medidas medidas, QWidget *parent = nullptr);
    ~CodigoQrWidget() override;

    const QString &texto() const { return texto_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString texto_;
    Medidas medidas_;
    std::unique_ptr<codigo_qr::Matriz> matriz_;
};
