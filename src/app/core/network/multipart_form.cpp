/*
 * Gathers the parts of a form in call order and turns them into Qt's multipart body only when
 * asked. The two add methods append to the same list and return the form, so calls can be chained.
 * Building the body leaves that list unchanged, so one form can give a new body for each request.
 */
#include "core/network/multipart_form.h"

#include <QHttpMultiPart>

namespace {

// A name or file name inside a quoted Content-Disposition parameter, escaped the way
// browsers do it, so that no value can end the quote or the header line.
QByteArray quoted(const QString &value) {
    QByteArray out = value.toUtf8();
    // The quotes are added last, after the ones inside are escaped: a"b.png becomes "a%22b.png". A
    // percent sign is left as it is.
    out.replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return '"' + out + '"';
}

} // namespace

MultipartForm &MultipartForm::addText(const QString &name, const QString &value) {
    Part p;
    p.name = name;
    p.value = value;
    parts_.push_back(std::move(p));
    return *this;
}

MultipartForm &MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &bytes,
                                      const QString &contentType) {
    Part p;
    p.name = name;
    // This flag alone decides how the part is written later, so a file of zero bytes still goes
    // out as a file.
    p.isFile = true;
    p.fileName = fileName;
    p.bytes = bytes;
    p.contentType = contentType;
    parts_.push_back(std::move(p));
    return *this;
}

QHttpMultiPart *MultipartForm::toHttpMultiPart(QObject *parent) const {
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const Part &p : parts_) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(p.name);
        if (p.isFile) disposition += "; filename=" + quoted(p.fileName);
        part.setRawHeader("Content-Disposition", disposition);
        if (p.isFile) {
            const QString type = p.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : p.contentType;
            part.setRawHeader("Content-Type", type.toUtf8());
            // The part keeps its own reference to the bytes, so the body stays valid after this
            // form is gone.
            part.setBody(p.bytes);
        } else {
            part.setBody(p.value.toUtf8());
        }
        multi->append(part);
    }
    return multi;
}
