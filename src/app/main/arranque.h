#pragma once

#include <QWidget>

// The start switch, the first page: a plain dark fill while the kiosk token is read, then
// replaced by the kiosk (a token is stored) or the splash (none, or the read failed).
class Arranque : public QWidget {
public:
    explicit Arranque(QWidget *parent = nullptr);
};
