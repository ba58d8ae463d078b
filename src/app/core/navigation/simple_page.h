#pragma once

#include <QPointer>
#include <QWidget>

class IconButton;
class Navigator;
class QHBoxLayout;
class QLabel;

// A page with a title bar of its own (not the section frame): a light bar with a back arrow
// ("Volver", shown when a page lies below, it closes this one), the title and the page's
// actions at its right end, the body below, and optionally a floating button at the lower
// right corner, over a strip the body leaves free for it. Takes ownership of the body, the actions and the floating button; a scrolling
// body sits in a frameless vertical scroll area. Actions on this light bar use palette::ink.
//   auto *page = new SimplePage(QStringLiteral("Detalle"), body, SimplePage::Body::fixed);
//   page->addAction(editar);
//   page->setFloatingActionButton(FloatingActionButton::extendido(...));
// Children by object name: "volver", "titulo".
class SimplePage : public QWidget {
    Q_OBJECT
public:
    enum class Body { fixed, scrolling };

    SimplePage(const QString &title, QWidget *body, Body kind = Body::fixed, QWidget *parent = nullptr);

    QString title() const;
    // Adds a control at the right end of the title bar, after those added before.
    void addAction(QWidget *action);
    void setFloatingActionButton(QWidget *button);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateBackButton();
    void placeFloatingButton();

    QLabel *title_;
    QWidget *floating_ = nullptr;
    IconButton *back_;
    QHBoxLayout *bar_;
    QPointer<Navigator> navigator_;
};
