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
class AppSidebar : public QWidget {
    Q_OBJECT
public:
    // `current`: the section of the page, none on the home page.
    explicit AppSidebar(std::optional<AppSection> current, QWidget *parent = nullptr);

    static constexpr int kWidth = 236;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void render();

    std::optional<AppSection> current_;
    state::Consumer *consumer_;
    QScrollArea *scroll_;
    QWidget *list_ = nullptr;
    std::optional<std::vector<bool>> shown_; // the visibility the list was built for
};
