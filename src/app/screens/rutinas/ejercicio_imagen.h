#pragma once

// The picture of an exercise, centred on white with rounded corners in a box `alto` high (as
// wide as its place): the catalogue picture of an asset path, else an own exercise's picture
// from the service (a small spinner while it comes), else the placeholder, a pale fitness
// icon. A picture that cannot be had shows the placeholder.
//   auto *foto = new EjercicioImagen({.asset = item.imagenAsset(), .ejercicioId = item.ejercicioId,
//                                     .tieneImagen = item.ejercicioId.has_value(), .alto = 64});

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class BusySpinner;
namespace state {
class Consumer;
}

class EjercicioImagen : public QWidget {
    Q_OBJECT
public:
    struct Opciones {
        std::optional<QString> asset;       // "assets/ejercicios/<code>.jpg"
        std::optional<QString> ejercicioId; // an own exercise
        bool tieneImagen = false;           // the own exercise has a picture on the service
        int alto = 64;
    };
    enum class Muestra { foto, cargando, sinFoto };

    explicit EjercicioImagen(Opciones opciones, QWidget *parent = nullptr);

    Muestra muestra() const { return muestra_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void render();
    void sinFoto();
    void mostrarFoto(QImage foto);

    Opciones opciones_;
    state::Consumer *consumer_ = nullptr;
    BusySpinner *spinner_;
    QImage foto_;
    Muestra muestra_ = Muestra::sinFoto;
};
