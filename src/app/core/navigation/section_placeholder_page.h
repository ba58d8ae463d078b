#pragma once

#include "core/navigation/app_section.h"

#include <QWidget>

// The page of a section whose screen is not built yet: framed like every section page, with
// the section's label as title, it says the section is not available. A section's record
// points at its real screen once that exists (app_section.cpp).
class SectionPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholderPage(AppSection section, QWidget *parent = nullptr);

    AppSection section() const { return section_; }

private:
    AppSection section_;
};
