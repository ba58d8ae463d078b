/*
 * Stretches the content and an optional overlay over the same rectangle, with the overlay raised
 * above.
 */
#include "core/navigation/overlay_host.h"

OverlayHost::OverlayHost(QWidget *content, QWidget *parent) : QWidget(parent), content_(content) {
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
}

void OverlayHost::setOverlay(QWidget *overlay) {
    if (overlay_ == overlay) return;
    if (overlay_) {
        // Hidden now because deleteLater leaves it alive until the event loop runs again.
        overlay_->hide();
        overlay_->deleteLater();
    }
    overlay_ = overlay;
    // Disabling the content disables its children too, which is what blocks their input; a null
    // overlay enables it again.
    content_->setEnabled(!overlay);
    if (overlay) {
        if (QWidget *f = content_->focusWidget()) f->clearFocus();
        overlay->setParent(this);
        overlay->setGeometry(rect());
        overlay->show();
        overlay->raise();
        overlay->setFocus();
    }
}

void OverlayHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(rect());
    if (overlay_) overlay_->setGeometry(rect());
}
