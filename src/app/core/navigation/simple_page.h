#pragma once

#include <QPointer>
#include <QWidget>

class IconButton;
class Navigator;
class QHBoxLayout;
class QLabel;

// A page with a title bar of its own (not the section frame): a light bar with a back arrow
// ("Volver", shown when a page lies below, it closes this one) and the title, the body below.
// Takes ownership of the body; a scrolling body sits in a frameless vertical scroll area.
// Actions (icon buttons, say) go at the right end of the bar, left to right, owned by the page.
// Children by object name: "volver", "titulo".
class SimplePage : public QWidget {
    Q_OBJECT
public:
    enum class Body { fixed, scrolling };

    SimplePage(const QString &title, QWidget *body, Body kind = Body::fixed, QWidget *parent = nullptr);

    QString title() const;
    void addAction(QWidget *action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBackButton();

    QLabel *title_;
    IconButton *back_;
    QHBoxLayout *bar_;
    QPointer<Navigator> navigator_;
};
