#pragma once

#include <QPointer>
#include <QWidget>

// Wraps a page area and can lay one full-size overlay over it. While an overlay is shown the
// content beneath takes no pointer input, no keyboard focus and no shortcuts.
class OverlayHost : public QWidget {
public:
    explicit OverlayHost(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return content_; }
    QWidget *overlay() const { return overlay_; }
    // Shows `overlay` (taking ownership), replacing any earlier one; null removes it.
    void setOverlay(QWidget *overlay);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *content_;
    QPointer<QWidget> overlay_;
};
