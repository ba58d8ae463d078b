#pragma once

#include "core/navigation/app_section.h"

#include <QWidget>

#include <optional>

class QScrollArea;
namespace state {
class Consumer;
}

// The list of sections at the left of wide pages: "Inicio" and every section the signed-in
// user may see. The entry of the current section is marked and does nothing; any other one
// replaces the current page with the first page of its section.
// Each page has its own sidebar: a new one opens scrolled where the user left the last one in
// the same window, moved just enough to show the marked entry.
class AppSidebar : public QWidget {
    Q_OBJECT
public:
    // `current`: the section of the page, none on the home page.
    explicit AppSidebar(std::optional<AppSection> current, QWidget *parent = nullptr);
    ~AppSidebar() override;

    static constexpr int kWidth = 236;

    QScrollArea *scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void render();
    // Puts the remembered position back and brings the marked entry into view.
    void restoreScroll();

    std::optional<AppSection> current_;
    state::Consumer *consumer_;
    QScrollArea *scroll_;
    QWidget *list_ = nullptr;
    QWidget *selected_ = nullptr;
    std::optional<std::vector<bool>> shown_; // the visibility the list was built for
    bool restoring_ = true; // until the user scrolls, every new layout restores the position
    bool applying_ = false; // our own scrolling, not the user's
};
