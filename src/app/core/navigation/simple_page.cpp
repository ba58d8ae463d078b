/*
 * Stacks a fixed bar over a body and lays an optional floating button on top, outside the layout.
 * The back arrow follows the navigator's stack, looked up again at each show because a page is
 * usually built before it has one.
 */
#include "core/navigation/simple_page.h"

#include "core/navigation/boton_flotante.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/cuerpo_desplazable.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

SimplePage::SimplePage(const QString &title, QWidget *body, Body kind, QWidget *parent) : QWidget(parent) {
    auto *bar = new QFrame;
    bar->setProperty("role", QStringLiteral("appBar"));
    bar->setFixedHeight(56);
    auto *row = bar_ = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(4);
    back_ = new IconButton(QStringLiteral("arrow_back"), palette::ink, QStringLiteral("Volver"));
    back_->setObjectName(QStringLiteral("volver"));
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // A click that arrives when this page is no longer on top must not close the page that
        // took its place.
        if (navigator_ && navigator_->isTopmost(this)) navigator_->pop();
    });
    row->addWidget(back_);
    title_ = new PlainLabel(title);
    title_->setObjectName(QStringLiteral("titulo"));
    title_->setProperty("role", QStringLiteral("appBarTitle"));
    // The title takes the spare width, which pushes later actions to the right end.
    row->addWidget(title_, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(bar);
    // From here on body is the scrolling wrapper, so the layout receives that instead of the
    // original widget.
    if (kind == Body::scrolling) body = cuerpo_desplazable::envolver(body);
    page->addWidget(body, 1);
    updateBackButton();
}

QString SimplePage::title() const { return title_->text(); }

void SimplePage::addAction(QWidget *action) { bar_->addWidget(action); }

void SimplePage::setFloatingActionButton(QWidget *button) {
    if (floating_) floating_->deleteLater();
    floating_ = button;
    if (!floating_) return;
    floating_->setParent(this);
    floating_->show();
    boton_flotante::alMostrarOOcultar(floating_, [this] { placeFloatingButton(); });
    // Needed once by hand: the show above happened before the watcher was installed. The watcher
    // belongs to the button and goes with it.
    placeFloatingButton();
}

void SimplePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void SimplePage::placeFloatingButton() {
    // The margin is taken from the body, since the bar's height is fixed; it falls back to 0 while
    // the button is hidden or absent.
    layout()->setContentsMargins(0, 0, 0, boton_flotante::espacioDebajo(floating_));
    boton_flotante::ubicar(floating_, this);
}

void SimplePage::showEvent(QShowEvent *event) {
    updateBackButton();
    QWidget::showEvent(event);
}

void SimplePage::updateBackButton() {
    Navigator *navigator = Navigator::of(this);
    // Connects only when the navigator changes; otherwise each show would add another connection
    // and repeat the update for every topChanged.
    if (navigator != navigator_) {
        if (navigator_) disconnect(navigator_, nullptr, this, nullptr);
        navigator_ = navigator;
        if (navigator_) connect(navigator_, &Navigator::topChanged, this, [this] { updateBackButton(); });
    }
    // With one page on the stack canPop is false and the arrow hides; with two it shows.
    back_->setVisible(navigator_ && navigator_->canPop());
}
