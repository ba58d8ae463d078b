#pragma once

#include "core/navigation/app_section.h"

#include <QWidget>

// A plain page of a section for tests of the navigation: framed like every section page, with
// the section's label as title and a line of text, and back to the sign-in page on sign-out.
class SectionTestPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionTestPage(AppSection section, QWidget *parent = nullptr);

    AppSection section() const { return section_; }

private:
    AppSection section_;
};
