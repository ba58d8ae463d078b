#pragma once

// An on/off switch: a rounded track with a sliding knob, checkable like a check box.
//   auto *factura = new Interruptor;
//   factura->setChecked(true);
//   connect(factura, &QAbstractButton::toggled, this, [this](bool on) { ... });

#include <QAbstractButton>

class Interruptor : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interruptor(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
