#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class IconButton;
class Navigator;
class QHBoxLayout;
class QLabel;

// A page with a title bar of its own (not the section frame): a light bar with a back arrow
// ("Volver", shown when a page lies below, it closes this one) and the title, the body below.
// Takes ownership of the body; a scrolling body sits in a frameless vertical scroll area.
// Children by object name: "volver", "titulo".
class SimplePage : public QWidget {
    Q_OBJECT
public:
    enum class Body { fixed, scrolling };

    SimplePage(const QString &title, QWidget *body, Body kind = Body::fixed, QWidget *parent = nullptr);

    QString title() const;
    // Replaces the controls at the right end of the title bar (left to right); the page takes
    // them, the ones before are released.
    void setActions(const QList<QWidget *> &actions);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBackButton();

    QLabel *title_;
    IconButton *back_;
    QHBoxLayout *bar_;
    QList<QPointer<QWidget>> actions_;
    QPointer<Navigator> navigator_;
};
