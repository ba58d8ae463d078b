#pragma once

#include <QPointer>
#include <QWidget>

class IconButton;
class Navigator;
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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBackButton();

    QLabel *title_;
    IconButton *back_;
    QPointer<Navigator> navigator_;
};
