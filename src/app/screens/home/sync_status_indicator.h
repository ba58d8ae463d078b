#pragma once

#include "controllers/sync_state.h"
#include "core/offline/operacion_rechazada.h"

#include <QColor>
#include <QWidget>

#include <vector>

class InsigniaRedonda;
class QLabel;
namespace state {
class Consumer;
}

// The synchronisation state in the top bar: a coloured dot and, when operations wait to be
// sent, their number (amber while the first is stuck, turned away for now pass after pass);
// when the service refused some, their number in the error colour. The
// tooltip says which state, how many wait, and each refused one's kind, time and reason; a click
// then opens their full list (OperacionesRechazadasDialog). Cheap
// to make: it binds to the state only when first shown, and that first showing creates the
// synchronisation controller.
class SyncStatusIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SyncStatusIndicator(QWidget *parent = nullptr);

    static QColor colorDe(SyncEstado estado);
    // The state's text and, with n above 0, a second line "n operación(es) sin sincronizar";
    // then, with stuck operations, their number and one line each with the service's reason;
    // then, with refused operations, their number and one line each (the first ten).
    static QString tooltipDe(const SyncState &state, qint64 pendientes,
                             const std::vector<OperacionRechazada> &rechazadas = {},
                             const std::vector<OperacionRechazada> &trabadas = {});

    QColor dotColor() const;
    // The number beside the dot, empty when hidden.
    QString countText() const;
    // The number of refused operations, empty when hidden.
    QString rechazadasText() const;

    // Opens the list of refused operations; nothing while there are none.
    void abrirRechazadas();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void render();

    state::Consumer *consumer_ = nullptr;
    InsigniaRedonda *dot_ = nullptr;
    QLabel *count_;
    QWidget *rechazadas_;
    QLabel *rechazadasCount_;
    bool hayRechazadas_ = false;
};
