#pragma once

// The shortcut tiles of the home page ("Accesos"): one tile per section, in rows of 4 columns
// on a wide window and, on a narrow one, 3 when more than 520 are available, else 2; 12
// between tiles and between rows.

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;

// A tile: the section's icon on a tinted square and its label on one line.
class AccesoSeccion : public QWidget {
    Q_OBJECT
public:
    AccesoSeccion(const QString &icono, const QString &etiqueta, const QColor &color, std::function<void()> onTap,
                  QWidget *parent = nullptr);
    QString etiqueta() const { return etiqueta_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
    QString etiqueta_;
};

class GrillaDeAccesos : public QWidget {
    Q_OBJECT
public:
    explicit GrillaDeAccesos(QWidget *parent = nullptr);

    // The number of columns for a window that is wide or not and the width the tiles have.
    static int columnasPara(bool ancho, int disponible);

    void setAncho(bool ancho);
    // Replaces the tiles (the grid takes them).
    void setAccesos(std::vector<AccesoSeccion *> accesos);
    int columnas() const { return columnas_; }
    const std::vector<AccesoSeccion *> &accesos() const { return accesos_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void acomodar();

    QGridLayout *grilla_;
    std::vector<AccesoSeccion *> accesos_;
    bool ancho_ = false;
    int columnas_ = 0;
};
