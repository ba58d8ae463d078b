#pragma once

// An on/off switch: a rounded track with a sliding knob (brand indigo when on), checkable like a
// check box. Built with a label it is a whole row: the label at the left, the switch at the right
// end, and a click anywhere on the row flips it. The label is painted as plain text.
//   auto *factura = new Interruptor;
//   auto *activo = new Interruptor(QStringLiteral("Activo"), cliente.activo);
//   connect(activo, &QAbstractButton::toggled, this, [this](bool on) { activo_ = on; });

#include <QAbstractButton>

class Interruptor : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interruptor(QWidget *parent = nullptr);
    explicit Interruptor(const QString &label, bool on = false, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool esFila() const { return !text().isEmpty(); }
    QRectF pista() const;

    bool hovered_ = false;
};
