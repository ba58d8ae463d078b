#include "core/widgets/boton_ocupado.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QVariant>

namespace boton_ocupado {
namespace {

constexpr char kTexto[] = "velmoraTextoOcupado";
constexpr char kIcono[] = "velmoraIconoOcupado";
constexpr char kAncho[] = "velmoraAnchoOcupado";
constexpr char kOcupado[] = "velmoraOcupado";          // read by buttons that paint themselves
constexpr char kColorIcono[] = "velmoraColorIcono";    // the colour of a painted icon, if any

BusySpinner *spinnerDe(const QAbstractButton *boton) {
    return boton->findChild<BusySpinner *>(QStringLiteral("ocupado"), Qt::FindDirectChildrenOnly);
}

// Keeps the spinner in the middle of its button as the button is laid out or resized; it goes
// with the spinner.
class CentradoDelSpinner : public QObject {
public:
    CentradoDelSpinner(BusySpinner *spinner, QAbstractButton *boton) : QObject(spinner), spinner_(spinner) {
        boton->installEventFilter(this);
        centrar(boton);
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Resize) centrar(static_cast<QWidget *>(objeto));
        return false;
    }

private:
    void centrar(const QWidget *boton) {
        QRect r = spinner_->rect();
        r.moveCenter(boton->rect().center());
        spinner_->move(r.topLeft());
    }
    BusySpinner *spinner_;
};

} // namespace

bool esta(const QAbstractButton *boton) { return boton && spinnerDe(boton) != nullptr; }

void poner(QAbstractButton *boton, bool ocupado) {
    if (!boton || ocupado == esta(boton)) return;
    if (ocupado) {
        boton->setProperty(kTexto, boton->text());
        boton->setProperty(kIcono, QVariant::fromValue(boton->icon()));
        boton->setProperty(kAncho, boton->minimumWidth());
        // A button not laid out yet (made busy as it is made) keeps the width it asks for.
        boton->setMinimumWidth(boton->isVisible() ? boton->width() : boton->sizeHint().width());
        boton->setText(QString());
        boton->setIcon(QIcon());
        boton->setEnabled(false);
        boton->setProperty(kOcupado, true);
        // With no text the spinner takes the icon's place at the icon's size, in its colour.
        const bool soloIcono = boton->property(kTexto).toString().isEmpty();
        const int corto = qMin(boton->width(), boton->height());
        const int lado = soloIcono ? qBound(16, corto - 20, 32) : qMax(12, qMin(18, boton->height() - 8));
        const QVariant colorIcono = boton->property(kColorIcono);
        const QColor color = soloIcono && colorIcono.isValid() ? colorIcono.value<QColor>() : palette::primary;
        auto *spinner = new BusySpinner(color, lado, soloIcono ? 2.5 : 2, boton);
        spinner->setObjectName(QStringLiteral("ocupado"));
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        new CentradoDelSpinner(spinner, boton);
        spinner->show();
        boton->update();
        return;
    }
    delete spinnerDe(boton);
    boton->setProperty(kOcupado, false);
    boton->setText(boton->property(kTexto).toString());
    boton->setIcon(boton->property(kIcono).value<QIcon>());
    boton->setMinimumWidth(boton->property(kAncho).toInt());
    boton->setEnabled(true);
    boton->update();
}

bool mientras(QAbstractButton *boton, std::function<async::Task<void>()> empezar,
              std::function<void(std::exception_ptr)> fin) {
    if (!boton || esta(boton)) return false;
    poner(boton, true);
    const QPointer<QAbstractButton> b(boton);
    const auto terminar = [b, fin = std::move(fin)](std::exception_ptr error) {
        poner(b, false);
        if (fin) fin(error);
    };
    try {
        async::whenDone(empezar(), terminar);
    } catch (...) {
        terminar(std::current_exception());
    }
    return true;
}

} // namespace boton_ocupado
