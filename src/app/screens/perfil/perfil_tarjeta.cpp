/*
 * Draws the rounded card that holds one block of the profile page, and the round logo whose badge
 * shows whether an upload is running. A card puts its title above an inner layout, and whatever is
 * added later lands in that layout in call order. The logo stacks a picture, a badge over it, and
 * a pencil or spinner inside the badge. One flag chooses between those two and also decides
 * whether a click reaches the callback.
 */
#include "screens/perfil/perfil_tarjeta.h"

#include "core/widgets/busy_spinner.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "screens/home/user_avatar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kRadioLogo = 36;
constexpr int kInsignia = 24;

// The round indigo badge behind the pencil or the spinner.
class InsigniaDeLogo : public QWidget {
public:
    explicit InsigniaDeLogo(QWidget *parent) : QWidget(parent) { setFixedSize(kInsignia, kInsignia); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x16273D), 2));
        p.setBrush(QColor(0x3D4FA8));
        // The 2-wide pen straddles the outline, so the inset of 1 keeps the ring uncut: a 22-wide
        // ellipse plus 1 on each side fills the 24 of the badge.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

PerfilTarjeta::PerfilTarjeta(const QString &titulo, QWidget *parent) : QWidget(parent) {
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(24, 24, 24, 24);
    columna->setSpacing(0);
    auto *t = new PlainLabel(titulo);
    t->setObjectName(QStringLiteral("tituloTarjeta"));
    t->setWordWrap(true);
    t->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 700;"));
    columna->addWidget(t);
    columna->addSpacing(20);
    contenido_ = new QVBoxLayout;
    contenido_->setContentsMargins(0, 0, 0, 0);
    contenido_->setSpacing(12);
    columna->addLayout(contenido_);
}

void PerfilTarjeta::agregar(QWidget *widget, Qt::Alignment alineacion) { contenido_->addWidget(widget, 0, alineacion); }

void PerfilTarjeta::agregarEspacio(int alto) { contenido_->addSpacing(alto); }

void PerfilTarjeta::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor borde(0xC9CFEE);
    borde.setAlphaF(0.15);
    p.setPen(QPen(borde, 1));
    p.setBrush(QColor(0x16273D));
    // Half a pixel inwards puts the 1-wide pen on pixel centres, which keeps the straight edges
    // sharp and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

LogoEditable::LogoEditable(std::function<void()> alTocar, QWidget *parent)
    : QWidget(parent), alTocar_(std::move(alTocar)) {
    setObjectName(QStringLiteral("logo"));
    setFixedSize(2 * kRadioLogo, 2 * kRadioLogo);
    setCursor(Qt::PointingHandCursor);
    insignia_ = new InsigniaDeLogo(this);
    insignia_->move(width() - kInsignia, height() - kInsignia);
    lapiz_ = new PlainLabel(material_icons::glyph(QStringLiteral("edit")), insignia_);
    lapiz_->setObjectName(QStringLiteral("lapiz"));
    lapiz_->setFont(material_icons::font(14));
    lapiz_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lapiz_->setAlignment(Qt::AlignCenter);
    lapiz_->setGeometry(0, 0, kInsignia, kInsignia);
    spinner_ = new BusySpinner(Qt::white, 14, 2, insignia_);
    spinner_->setObjectName(QStringLiteral("subiendoLogo"));
    spinner_->move((kInsignia - 14) / 2, (kInsignia - 14) / 2);
    spinner_->hide();
}

void LogoEditable::mostrar(const QString &nombre, const std::optional<QString> &logoUrl) {
    // An empty name without an address equals the initial fields, so mostrado_ is what lets such a
    // first call build its picture.
    if (mostrado_ && nombre == nombre_ && logoUrl == logoUrl_) return;
    mostrado_ = true;
    nombre_ = nombre;
    logoUrl_ = logoUrl;
    delete avatar_;
    avatar_ = new UserAvatar(nombre, logoUrl, kRadioLogo, this);
    avatar_->setGeometry(rect());
    // Clicks must pass through the picture to this widget, which handles the release.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child created after its parent is visible stays hidden until shown.
    avatar_->show();
    // The new picture is stacked above its older siblings and would cover the badge.
    insignia_->raise();
}

void LogoEditable::setSubiendo(bool subiendo) {
    subiendo_ = subiendo;
    lapiz_->setVisible(!subiendo);
    spinner_->setVisible(subiendo);
    setCursor(subiendo ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void LogoEditable::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // out before letting go cancels the click.
    if (!subiendo_ && alTocar_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        alTocar_();
}
