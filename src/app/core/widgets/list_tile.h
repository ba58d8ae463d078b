#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// One row of a list: an optional leading control, the title (16) over an optional muted
// subtitle (14), and an optional trailing control; 16 of side padding. Texts are plain text.
// Children by object name: "titulo", "subtitulo".
//   auto *row = new ListTile(avatar, empleado.name, subtitulo, menuButton);
// A row with a tap action shows a pointing hand and a soft layer under the pointer, takes the
// focus with Tab and runs the action on a click, Enter or Space:
//   row->setOnTap([this, id] { abrir(id); });
class ListTile : public QWidget {
    Q_OBJECT
public:
    ListTile(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
             QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;

    // An empty action makes the row inert again.
    void setOnTap(std::function<void()> onTap);
    bool hasTap() const { return bool(onTap_); }
    // Runs the tap action, when there is one (as a click does).
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QLabel *title_;
    QLabel *subtitle_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
};
