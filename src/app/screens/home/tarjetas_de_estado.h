#pragma once

// The three status cards of the home page: the register, the expirations and the notices.
// Each shows the state it is given (a state with a kept earlier value shows that value); a
// state that failed with nothing kept shows a neutral "Sin datos"; notices that could not be
// read say so.
// Children by object name: "estadoCaja", "estadoSocios", "estadoAvisos"; the blocks "caja",
// "socios", "stock", "avisos", each with "titulo" and "linea".

#include "core/state/async_value.h"
#include "models/caja_model.h"
#include "models/notificacion_model.h"
#include "models/vencimiento_model.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// One status: an icon in a colour, 12 of space, a bold title over a muted line. Tappable
// (corners 12) when given an action.
class BloqueDeEstado : public QWidget {
    Q_OBJECT
public:
    explicit BloqueDeEstado(QWidget *parent = nullptr);

    void mostrar(const QString &icono, const QColor &color, const QString &titulo, const QString &linea);
    void setOnTap(std::function<void()> onTap);

    QString titulo() const;
    QString linea() const;
    QString icono() const { return icono_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::function<void()> onTap_;
    QLabel *iconLabel_;
    QLabel *titulo_;
    QLabel *linea_;
    QString icono_;
    QColor color_;
    bool hovered_ = false;
};

// The frame of a card: white, corners 16, a border in the accent colour at 45 % opacity or the
// hairline without one, 18 of spacing; the whole card is the tap target when given an action.
class TarjetaResumen : public QWidget {
    Q_OBJECT
public:
    explicit TarjetaResumen(QWidget *parent = nullptr);

    void setAcento(std::optional<QColor> acento);
    std::optional<QColor> acento() const { return acento_; }
    // The border as painted.
    QColor colorDelBorde() const;
    void setOnTap(std::function<void()> onTap);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    std::function<void()> onTap_;

private:
    std::optional<QColor> acento_;
};

// This device's register: open (with the cash it holds) or closed.
class EstadoCaja : public TarjetaResumen {
    Q_OBJECT
public:
    explicit EstadoCaja(std::function<void()> onTap, QWidget *parent = nullptr);
    void mostrar(const state::AsyncValue<std::optional<CajaModel>> &caja);
    BloqueDeEstado *bloque() const { return bloque_; }

private:
    BloqueDeEstado *bloque_;
};

// Members about to expire (P) and expired (V).
class EstadoSocios : public TarjetaResumen {
    Q_OBJECT
public:
    explicit EstadoSocios(std::function<void()> onTap, QWidget *parent = nullptr);
    void mostrar(const state::AsyncValue<VencimientosModel> &vencimientos);
    BloqueDeEstado *bloque() const { return bloque_; }

private:
    BloqueDeEstado *bloque_;
};

// Articles to restock and the other notices, two blocks with an action each; the card has none.
class EstadoAvisos : public TarjetaResumen {
    Q_OBJECT
public:
    EstadoAvisos(std::function<void()> onStock, std::function<void()> onAvisos, QWidget *parent = nullptr);
    void mostrar(const state::AsyncValue<NotificacionesModel> &notificaciones);
    BloqueDeEstado *stock() const { return stock_; }
    BloqueDeEstado *avisos() const { return avisos_; }

private:
    BloqueDeEstado *stock_;
    BloqueDeEstado *avisos_;
};
