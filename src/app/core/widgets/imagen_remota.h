#pragma once

// A picture from the service (an article's), fetched without the token (image_fetcher), drawn
// at a fixed height keeping its proportions, with rounded corners. It stays hidden until the
// picture arrives; a picture that cannot be had leaves nothing in its place.
//   auto *foto = new ImagenRemota(*articulo.imagenUrl, 160);

#include <QImage>
#include <QWidget>

class ImagenRemota : public QWidget {
public:
    ImagenRemota(const QString &url, int alto, QWidget *parent = nullptr);

    bool cargada() const { return !imagen_.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void mostrar(QImage imagen);

    int alto_;
    QImage imagen_;
};
