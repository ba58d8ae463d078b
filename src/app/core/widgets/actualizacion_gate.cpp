/*
 * Turns the service's answer about the published version into one of three looks: nothing extra, a
 * banner under the pages, or a page over everything. The timer, a return to the foreground and the
 * page's retry button all lead to consultar, which starts a detached coroutine. That coroutine
 * stores a complete answer in version_ and calls redibujar, the one place that shows or hides
 * either widget. The two widgets only display an InfoVersion and hand clicks back through
 * callbacks. State lives in the gate and is lost with it.
 */
#include "core/widgets/actualizacion_gate.h"

#include "core/async/timers.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "services/actualizacion_service.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr auto kPeriodo = std::chrono::hours(6);
// One hour (3600 s times 1000 ms). alReanudar measures it from the start of the last check,
// whether that check succeeded or failed.
constexpr qint64 kReanudarTrasMs = 3600 * 1000;

QLabel *texto(const QString &value, const QString &style, QWidget *parent) {
    auto *label = new PlainLabel(value, parent);
    label->setStyleSheet(style);
    return label;
}

QPushButton *botonDeTexto(const QString &label, const QColor &color, QWidget *parent) {
    auto *button = new QPushButton(label, parent);
    button->setCursor(Qt::PointingHandCursor);
    // The hover and pressed tints carry their opacity in the colour, so they need HexArgb; plain
    // name() would drop the alpha and give a solid background.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " border-radius: 12px; min-height: 36px; padding: 0px 12px;"
                                         " font-weight: 600; }"
                                         "QPushButton:hover { background-color: %2; }"
                                         "QPushButton:pressed { background-color: %3; }")
                              .arg(color.name(), palette::withOpacity(color, 0.08).name(QColor::HexArgb),
                                   palette::withOpacity(color, 0.12).name(QColor::HexArgb)));
    return button;
}

} // namespace

namespace actualizacion_gate {

// The minimum is tested first because a build can be below both limits. With build 40, minimum 42
// and latest 45 the answer is obligatoria; with minimum 38 it is disponible; with no minimum and
// latest 40 it is alDia. Having received no version counts as alDia, so the user is not blocked
// before an answer arrives.
EstadoActualizacion estado(const std::optional<InfoVersion> &version, int buildNumber) {
    if (!version) return EstadoActualizacion::alDia;
    if (version->minimaBuild && *version->minimaBuild > buildNumber) return EstadoActualizacion::obligatoria;
    if (version->ultimaBuild > buildNumber) return EstadoActualizacion::disponible;
    return EstadoActualizacion::alDia;
}

} // namespace actualizacion_gate

// The banner of a newer build, under the pages.
class ActualizacionGate::Aviso : public QWidget {
public:
    Aviso(std::function<void()> masTarde, std::function<void()> actualizar, QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("avisoActualizacion"));
        // A QWidget subclass does not paint a style sheet background without this attribute. The
        // object name in the selector keeps the rule from reaching the labels and buttons inside.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#avisoActualizacion { background-color: %1; }").arg(palette::darkBackground.name()));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 8, 4);
        column->setSpacing(2);
        titulo_ = texto(QString(), QStringLiteral("color: white; font-weight: 600; background: transparent;"), this);
        column->addWidget(titulo_);
        notas_ = new ElidedLabel(2, this);
        QFont f(fonts::kFamily);
        f.setPixelSize(13);
        notas_->setFont(f);
        notas_->setColor(palette::lavender);
        column->addWidget(notas_);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *later = botonDeTexto(QStringLiteral("Más tarde"), palette::lavender, this);
        auto *update = botonDeTexto(QStringLiteral("Actualizar"), Qt::white, this);
        buttons->addWidget(later);
        buttons->addWidget(update);
        column->addLayout(buttons);
        connect(later, &QPushButton::clicked, this, [masTarde] { masTarde(); });
        connect(update, &QPushButton::clicked, this, [actualizar] { actualizar(); });
    }

    void mostrar(const InfoVersion &version) {
        titulo_->setText(QStringLiteral("Hay una versión nueva: ") + version.version);
        notas_->setText(version.notas.value_or(QString()));
        notas_->setVisible(version.notas.has_value());
    }

private:
    QLabel *titulo_;
    ElidedLabel *notas_;
};

// The mandatory-update page over everything.
class ActualizacionGate::Obligatoria : public QWidget {
public:
    Obligatoria(std::function<void()> descargar, std::function<void()> verificar, QWidget *parent = nullptr)
        : QWidget(parent) {
        setObjectName(QStringLiteral("actualizacionObligatoria"));
        AppTheme::dark().apply(this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        outer->addWidget(scroll);

        auto *area = new QWidget;
        auto *centre = new QHBoxLayout(area);
        centre->setContentsMargins(24, 24, 24, 24);
        auto *content = new QWidget(area);
        content->setMaximumWidth(420);
        centre->addWidget(content);
        // The area gets its layout before it is handed over, as QScrollArea requires; a layout
        // added afterwards would leave the widget unseen unless it were shown by hand.
        scroll->setWidget(area);

        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // This stretch and the one at the end share the spare height, which centres the content
        // vertically; on a short window they shrink to nothing and the page scrolls.
        column->addStretch();
        auto *icono = texto(material_icons::glyph(QStringLiteral("system_update")),
                            QStringLiteral("color: %1; background: transparent;").arg(palette::lavender.name()), content);
        icono->setFont(material_icons::font(56));
        icono->setAlignment(Qt::AlignCenter);
        column->addWidget(icono);
        column->addSpacing(16);
        auto *titulo = texto(QStringLiteral("Hay que actualizar la app"),
                             QStringLiteral("color: white; font-size: 24px; font-weight: bold;"), content);
        titulo->setAlignment(Qt::AlignCenter);
        titulo->setWordWrap(true);
        column->addWidget(titulo);
        column->addSpacing(12);
        cuerpo_ = texto(QString(), QStringLiteral("color: %1;").arg(palette::lavender.name()), content);
        cuerpo_->setAlignment(Qt::AlignCenter);
        cuerpo_->setWordWrap(true);
        column->addWidget(cuerpo_);
        // The gap above the notes is a widget, not layout spacing, so that mostrar can hide it
        // along with the notes when the version has none.
        espacioNotas_ = new QWidget(content);
        espacioNotas_->setFixedHeight(12);
        column->addWidget(espacioNotas_);
        notas_ = texto(QString(), QStringLiteral("color: %1; font-size: 13px;").arg(palette::lavender.name()), content);
        notas_->setAlignment(Qt::AlignCenter);
        notas_->setWordWrap(true);
        column->addWidget(notas_);
        column->addSpacing(28);
        column->addWidget(new PrimaryButton(QStringLiteral("Descargar actualización"), descargar, false, content));
        column->addSpacing(12);
        auto *verificarButton = new QPushButton(QStringLiteral("Volver a verificar"), content);
        verificarButton->setProperty("variant", QStringLiteral("outlined"));
        connect(verificarButton, &QPushButton::clicked, this, [verificar] { verificar(); });
        column->addWidget(verificarButton);
        column->addStretch();
    }

    void mostrar(const InfoVersion &version) {
        cuerpo_->setText(QStringLiteral("Para seguir usándola instalá la versión ") + version.version +
                         QStringLiteral(". Tus datos siguen guardados."));
        notas_->setText(version.notas.value_or(QString()));
        notas_->setVisible(version.notas.has_value());
        espacioNotas_->setVisible(version.notas.has_value());
    }

private:
    QLabel *cuerpo_;
    QWidget *espacioNotas_;
    QLabel *notas_;
};

ActualizacionGate::ActualizacionGate(QWidget *child, int buildNumber, FueraDelModoIngreso fueraDelModoIngreso,
                                     QWidget *parent)
    : OverlayHost(new QWidget, parent), buildNumber_(buildNumber),
      fueraDelModoIngreso_(std::move(fueraDelModoIngreso)) {
    setObjectName(QStringLiteral("actualizacionGate"));
    consumer_ = new state::Consumer(this, [] {});
    auto *column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch factor gives the child all the spare height, so the banner takes only what it
    // needs and the child grows back when it is hidden.
    column->addWidget(child, 1);
    aviso_ = new Aviso([this] { masTarde(); }, [this] { abrir(); }, content());
    aviso_->hide();
    column->addWidget(aviso_);

    // Without a lifecycle service the gate still works, relying on the timer and the retry button.
    if (auto lifecycle = platform::services().lifecycle) {
        ciclo_ = lifecycle->changes().listen([this](const platform::AppLifecycleState &s) {
            if (s == platform::AppLifecycleState::resumed) alReanudar();
        });
    }
    periodico_ = async::periodic(kPeriodo, [this] { consultar(); });
    // The first check comes last because its result ends in redibujar, which uses aviso_, and
    // because starting it reads from consumer_.
    consultar();
}

// Defined here because the header only forward declares async::TimerHandle, and the unique_ptr
// needs the complete type to delete it.
ActualizacionGate::~ActualizacionGate() = default;

EstadoActualizacion ActualizacionGate::estado() const { return actualizacion_gate::estado(version_, buildNumber_); }

// Asks isHidden rather than isVisible, which would also answer false whenever the gate or its
// window is not on screen.
bool ActualizacionGate::avisoVisible() const { return !aviso_->isHidden(); }

void ActualizacionGate::consultar() {
    if (consultando_) return;
    consultando_ = true;
    // Recorded at the start, so a failed check also counts as recent for alReanudar and is not
    // repeated on every return to the foreground.
    ultimoInicio_ = async::now();
    auto service = consumer_->read(actualizacion_service::actualizacionServiceProvider);
    async::detach(ejecutarConsulta(QPointer<ActualizacionGate>(this), service, fueraDelModoIngreso_));
}

// Static, and given copies of all it needs, because the gate may be destroyed while an await is
// pending: the frame keeps the service alive through its shared_ptr and sees the gate only through
// a QPointer. Both awaits sit inside the try, so a failure in either is logged and still reaches
// the code that clears consultando_.
async::Task<void> ActualizacionGate::ejecutarConsulta(QPointer<ActualizacionGate> gate,
                                                      std::shared_ptr<ActualizacionService> service,
                                                      FueraDelModoIngreso fueraDelModoIngreso) {
    std::optional<InfoVersion> version;
    bool fuera = true;
    bool completa = false;
    try {
        version = co_await service->consultar();
        // The mode is asked again on each check that got its answer from the service. With an
        // empty function `fuera` stays true, which lets the banner show.
        if (fueraDelModoIngreso) fuera = co_await fueraDelModoIngreso();
        completa = true;
    } catch (...) {
        qWarning().noquote() << "No se pudo consultar la versión:" << async::describe(std::current_exception());
    }
    // Nothing of the gate may be touched before this test. The flag is cleared ahead of the next
    // return, since otherwise one failed check would block all later ones.
    if (!gate) co_return;
    gate->consultando_ = false;
    // An incomplete or empty answer leaves the previous version and look in place, so a mandatory
    // page does not vanish because the network failed.
    if (!completa || !version) co_return;
    gate->version_ = std::move(version);
    gate->fueraDelModo_ = fuera;
    gate->redibujar();
}

void ActualizacionGate::alReanudar() {
    // A return 20 minutes after the last check asks nothing, one after 70 minutes does. Under the
    // mandatory page the interval is ignored, so the page can go as soon as a check allows it.
    const bool reciente = ultimoInicio_ && ultimoInicio_->msecsTo(async::now()) < kReanudarTrasMs;
    if (reciente && estado() != EstadoActualizacion::obligatoria) return;
    consultar();
}

void ActualizacionGate::masTarde() {
    if (!version_) return;
    // Remembers the build, not just the click: after putting off build 45 the banner stays away
    // for 45 but returns when 46 is published.
    descartada_ = version_->ultimaBuild;
    redibujar();
}

void ActualizacionGate::abrir() {
    if (!version_) return;
    auto service = consumer_->read(actualizacion_service::actualizacionServiceProvider);
    async::detach(abrirEnlace(QPointer<ActualizacionGate>(this), service, version_->urlDescarga));
}

// The address is taken by value because version_ may be replaced by another check, or die with the
// gate, while the link is being opened. The message needs a living gate to be shown on.
async::Task<void> ActualizacionGate::abrirEnlace(QPointer<ActualizacionGate> gate,
                                                 std::shared_ptr<ActualizacionService> service, QString url) {
    const bool abierto = co_await service->abrirDescarga(url);
    if (!abierto && gate) snack_bar::show(gate, QStringLiteral("No se pudo abrir el enlace de descarga."), 4s);
}

void ActualizacionGate::redibujar() {
    const EstadoActualizacion e = estado();
    // disponible implies that version_ holds a value, so the short-circuit order makes the
    // dereference valid. An empty descartada_ differs from any build, so nothing counts as put off
    // at first.
    const bool aviso = e == EstadoActualizacion::disponible && fueraDelModo_ && descartada_ != version_->ultimaBuild;
    if (aviso) aviso_->mostrar(*version_);
    aviso_->setVisible(aviso);

    if (e != EstadoActualizacion::obligatoria) {
        if (obligatoria_) setOverlay(nullptr);
        return;
    }
    // The page is built once and reused while it lives, so later checks only refresh its text.
    // Being a QPointer, obligatoria_ turns null when the page is destroyed, and the next mandatory
    // answer then builds another.
    if (!obligatoria_) {
        obligatoria_ = new Obligatoria([this] { abrir(); }, [this] { consultar(); });
        setOverlay(obligatoria_);
    }
    obligatoria_->mostrar(*version_);
}
