#pragma once

// The parts of the profile page (private to it): the card every block sits in, and the
// business logo that changes on a tap.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BusySpinner;
class PlainLabel;
class QVBoxLayout;

// A card of the profile page: fill #16273D, a hairline border of #C9CFEE at 15 %, corners of
// 16, 24 of inner margin, the title in white bold 18 and 20 under it. Content goes under the
// title with agregar().
class PerfilTarjeta : public QWidget {
    Q_OBJECT
public:
    explicit PerfilTarjeta(const QString &titulo, QWidget *parent = nullptr);

    void agregar(QWidget *widget, Qt::Alignment alineacion = {});
    void agregarEspacio(int alto);
    QVBoxLayout *contenido() const { return contenido_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *contenido_;
};

// The business logo (a round picture of radius 36) with a small indigo badge at its lower
// right corner: a white pencil, or a white spinner while an upload runs. A click runs `alTocar`
// unless an upload runs. Object name "logo".
class LogoEditable : public QWidget {
    Q_OBJECT
public:
    explicit LogoEditable(std::function<void()> alTocar, QWidget *parent = nullptr);

    // Shows the business's picture (initials of `nombre` without an address).
    void mostrar(const QString &nombre, const std::optional<QString> &logoUrl);
    void setSubiendo(bool subiendo);
    bool subiendo() const { return subiendo_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> alTocar_;
    QPointer<QWidget> avatar_;
    QString nombre_;
    std::optional<QString> logoUrl_;
    bool mostrado_ = false;
    QWidget *insignia_;
    PlainLabel *lapiz_;
    BusySpinner *spinner_;
    bool subiendo_ = false;
};
