#pragma once

// Whether a page's card charge is followed by its charge dialog. While the dialog is open it
// says itself how the charge goes, so the page's banner of a held charge waits until it closes:
//   cobroEnDialogo_ = new CobroEnDialogo(this, [this] { consumer_->renderNow(); });
//   aviso->setVisible(cobroEnDialogo_->avisoVisible(retenida));
//   PointChargeDialog::abrirSiguiendo(this, monto, seguimiento, cobroEnDialogo_->seguir(alTerminar));

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CobroEnDialogo : public QObject {
public:
    using AlTerminar = std::function<void(std::optional<QString> resultado)>;

    // `alCambiar` runs when the dialog opens and when it closes, for the page to show itself again.
    CobroEnDialogo(QObject *pagina, std::function<void()> alCambiar);

    bool abierto() const { return abierto_; }
    // The banner of a held charge shows only when no charge dialog follows the charge.
    bool avisoVisible(bool retenido) const { return retenido && !abierto_; }

    // Marks the dialog open and answers the end to give it: that marks it closed and runs
    // `alTerminar`, even once the page is gone.
    AlTerminar seguir(AlTerminar alTerminar);

private:
    std::function<void()> alCambiar_;
    bool abierto_ = false;
};
