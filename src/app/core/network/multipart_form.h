#pragma once

// A multipart/form-data body: text fields and files, sent in the order they were added.

#include <QByteArray>
#include <QString>

#include <vector>

class QHttpMultiPart;
class QObject;

class MultipartForm {
public:
    struct Part {
        QString name;
        QString value;       // text fields
        bool isFile = false;
        QString fileName;    // files
        QByteArray bytes;
        QString contentType; // files; "application/octet-stream" when empty
    };

    MultipartForm &addText(const QString &name, const QString &value);
    MultipartForm &addFile(const QString &name, const QString &fileName, const QByteArray &bytes,
                           const QString &contentType = {});

    const std::vector<Part> &parts() const { return parts_; }

    // The Qt body for a request, owned by `parent`.
    QHttpMultiPart *toHttpMultiPart(QObject *parent) const;

private:
    std::vector<Part> parts_;
};
