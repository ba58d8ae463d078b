#pragma once

#include "controllers/sync_state.h"

#include <QColor>
#include <QWidget>

class QLabel;
namespace state {
class Consumer;
}

// The synchronisation state in the top bar: a coloured dot and, when operations wait to be
// sent, their number; the tooltip says which state and how many. Cheap to make: it binds to
// the state only when first shown, and that first showing creates the synchronisation
// controller.
class SyncStatusIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SyncStatusIndicator(QWidget *parent = nullptr);

    static QColor colorDe(SyncEstado estado);
    // The state's text and, with n above 0, a second line "n operación(es) sin sincronizar".
    static QString tooltipDe(const SyncState &state, qint64 pendientes);

    QColor dotColor() const;
    // The number beside the dot, empty when hidden.
    QString countText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();

    state::Consumer *consumer_ = nullptr;
    QWidget *dot_ = nullptr;
    QLabel *count_;
};
