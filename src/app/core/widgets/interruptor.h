#pragma once

// An on/off switch row: the label at the left, the switch at the right end (a track with a
// round knob, brand indigo when on). A click anywhere on the row, or Space, flips it; toggled()
// tells the new state. The label is painted as plain text.
//   auto *activo = new Interruptor(QStringLiteral("Activo"), cliente.activo);
//   connect(activo, &QAbstractButton::toggled, this, [this](bool on) { activo_ = on; });

#include <QAbstractButton>

class Interruptor : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interruptor(const QString &label, bool on = false, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF pista() const;

    bool hovered_ = false;
};
