#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The picture at a cloud address, through the image cache: downloaded once with the
// cloud-drive headers (whose cookie the cookie scope gives only to the cloud's own
// hosts) and read from the cached file. Throws when it cannot be fetched or read.
[[nodiscard]] toolkit::Task<QImage> loadNetworkImage(std::string url);
// The same picture's cached file, fetched with the same headers but not read.
[[nodiscard]] toolkit::Task<QString> fetchNetworkImage(std::string url);

// A network picture scaled to cover its box, clipped to rounded corners, on grey
// while it loads; a fallback icon when it cannot be loaded. An empty address draws
// nothing.
class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Status { empty, loading, loaded, failed };

    explicit NetworkImage(double cornerRadius, QWidget* parent = nullptr);

    // Starts loading a new address; the same address again does nothing.
    void setUrl(const QString& url);
    QString url() const { return m_url; }
    Status status() const { return m_status; }
    const QImage& image() const { return m_image; }

Q_SIGNALS:
    // Loading started, ended or was given up for another address.
    void statusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] toolkit::Task<void> load(QString url);

    double m_radius;
    QString m_url;
    QImage m_image;
    Status m_status = Status::empty;
};

}  // namespace pelk
