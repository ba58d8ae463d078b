#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// One row of a list: an optional leading control, the title (16) over an optional muted
// subtitle (14), and an optional trailing control; 16 of side padding. Texts are plain text.
// Children by object name: "titulo", "subtitulo". A row with a tap action shows the pointing
// hand and runs it on a left click inside it.
//   auto *row = new ListTile(avatar, empleado.name, subtitulo, menuButton);
//   row->setOnTap([this, id] { abrir(id); });
class ListTile : public QWidget {
    Q_OBJECT
public:
    ListTile(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
             QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setOnTap(std::function<void()> onTap);
    // Adds a line (a label, say) under the subtitle; the row takes it.
    void addLine(QWidget *line);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
    QLabel *title_;
    QLabel *subtitle_;
    QVBoxLayout *texts_;
};
