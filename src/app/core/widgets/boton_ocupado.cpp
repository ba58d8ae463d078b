#include "core/widgets/boton_ocupado.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QAbstractButton>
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

} // namespace

bool esta(const QAbstractButton *boton) { return boton && spinnerDe(boton) != nullptr; }

void poner(QAbstractButton *boton, bool ocupado) {
    if (!boton || ocupado == esta(boton)) return;
    if (ocupado) {
        boton->setProperty(kTexto, boton->text());
        boton->setProperty(kIcono, QVariant::fromValue(boton->icon()));
        boton->setProperty(kAncho, boton->minimumWidth());
        boton->setMinimumWidth(boton->width());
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
        spinner->setGeometry((boton->width() - lado) / 2, (boton->height() - lado) / 2, lado, lado);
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
