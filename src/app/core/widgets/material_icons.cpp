/*
 * Turns icon names into characters of an icon font, and those into fonts and QIcons for widgets to
 * draw. Names go through a table read from a resource file on first use; icon() wraps the
 * resulting glyph in an engine that draws it as text at whatever size is asked.
 */
#include "core/widgets/material_icons.h"

#include "core/theme/fonts.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace material_icons {
namespace {

const QHash<QString, char32_t> &codepoints() {
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> t;
        QFile f(QStringLiteral(":/assets/fonts/material-codepoints.txt"));
        if (f.open(QIODevice::ReadOnly)) {
            while (!f.atEnd()) {
                const auto parts = QString::fromLatin1(f.readLine()).trimmed().split(u' ');
                // A line is a name, one space and a hexadecimal number; other shapes are skipped.
                // If the file cannot be opened the table stays empty, and so does every glyph.
                if (parts.size() == 2) t.insert(parts[0], parts[1].toUInt(nullptr, 16));
            }
        }
        return t;
    }();
    return table;
}

class GlyphEngine final : public QIconEngine {
public:
    GlyphEngine(QString glyph, QColor color) : glyph_(std::move(glyph)), color_(color) {}
    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override {
        QColor c = color_;
        if (mode == QIcon::Disabled) c.setAlphaF(0.38);
        // The painter belongs to the caller, so its pen, font and hints are put back afterwards.
        p->save();
        p->setRenderHint(QPainter::TextAntialiasing);
        p->setPen(c);
        p->setFont(font(qMin(rect.width(), rect.height())));
        p->drawText(rect, Qt::AlignCenter, glyph_);
        p->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new pixmap has undefined contents; without the fill they would show around the glyph.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // QIcon copies share one engine and clone it when one of them is changed.
    QIconEngine *clone() const override { return new GlyphEngine(glyph_, color_); }

private:
    QString glyph_;
    QColor color_;
};

} // namespace

QString glyph(const QString &name) {
    auto it = codepoints().find(name);
    // The icon font has one style: an outlined name draws its filled glyph.
    static const QString outlined = QStringLiteral("_outlined");
    // The full name is tried first, so an entry of its own wins; the suffix is cut just after a
    // miss.
    if (it == codepoints().end() && name.endsWith(outlined)) it = codepoints().find(name.chopped(outlined.size()));
    if (it == codepoints().end()) return QString();
    const char32_t cp = it.value();
    // A code point above 0xFFFF becomes two UTF-16 units, so the result can have a length of 2.
    return QString::fromUcs4(&cp, 1);
}

QFont font(int pixelSize) {
    // The font has to be registered before its family name can be resolved.
    fonts::loadApplicationFonts();
    QFont f(fonts::kIconFamily);
    // Qt rejects a pixel size of 0, which an empty icon rectangle would give.
    f.setPixelSize(qMax(1, pixelSize));
    // Without this Qt would look for a missing glyph in another font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// The QIcon takes ownership of the engine.
QIcon icon(const QString &name, const QColor &color) { return QIcon(new GlyphEngine(glyph(name), color)); }

} // namespace material_icons
