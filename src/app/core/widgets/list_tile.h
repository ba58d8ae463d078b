#pragma once

#include <QWidget>

class QLabel;

// One row of a list: an optional leading control, the title (16) over an optional muted
// subtitle (14), and an optional trailing control; 16 of side padding. Texts are plain text.
// Children by object name: "titulo", "subtitulo".
//   auto *row = new ListTile(avatar, empleado.name, subtitulo, menuButton);
class ListTile : public QWidget {
    Q_OBJECT
public:
    ListTile(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
             QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;

private:
    QLabel *title_;
    QLabel *subtitle_;
};
