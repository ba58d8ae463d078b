#pragma once

// The frame of every section page and of most of their sub-pages: the dark top bar, a blue
// title row with a back button, the title and actions, the body centred at most 1400 wide,
// and, when the window is wider than 900, the sidebar at the left.
//
//   auto *frame = new AppScaffold(QStringLiteral("Caja"), body, {.section = AppSection::caja});
//   auto *form = new AppScaffold(QStringLiteral("Nueva compra"), body, {.actions = {refresh}});
//
// The back button shows only when a page lies below this one in the navigator; it closes
// this page. The frame takes ownership of the body, the actions and the floating button.

#include "core/navigation/app_section.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppSidebar;
class ElidedLabel;
class HomeTopBar;
class IconButton;
class Navigator;
class QVBoxLayout;
namespace state {
class Consumer;
}

// What an AppScaffold holds besides its title and body.
struct AppScaffoldOptions {
    // The section marked in the sidebar; none for forms and detail pages.
    std::optional<AppSection> section;
    // Controls at the right end of the title row, left to right.
    QList<QWidget *> actions;
    // Floats over the page at its lower right corner, over a strip the body leaves free.
    QWidget *floatingActionButton = nullptr;
    // On narrow windows, hide the top bar while the on-screen keyboard takes space.
    bool hideTopBarWithKeyboard = false;
};

class AppScaffold : public QWidget {
    Q_OBJECT
public:
    using Options = AppScaffoldOptions;

    AppScaffold(const QString &title, QWidget *body, Options options = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QWidget *body() const { return body_; }
    std::optional<AppSection> section() const { return options_.section; }

    HomeTopBar *topBar() const { return topBar_; }
    // The sidebar while the window is wide; null otherwise.
    AppSidebar *sidebar() const;
    bool backButtonShown() const;

    // The height the on-screen keyboard takes at the bottom (0 when none); fed by the input
    // method.
    void setKeyboardInset(int inset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void relayout();
    void updateBackButton();
    void signOut();
    bool windowIsWide() const;

    Options options_;
    QWidget *body_;
    state::Consumer *consumer_;
    HomeTopBar *topBar_;
    AppSidebar *sidebar_ = nullptr;
    QVBoxLayout *column_; // the title row over the body, with room under it for the floating button
    QWidget *titleRow_;
    IconButton *back_;
    QWidget *backGap_;
    ElidedLabel *title_;
    QWidget *frame_;
    QPointer<Navigator> navigator_;
    int keyboardInset_ = 0;
};
