#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace pelk {

class ClampedText;
class EpisodeThumbnail;

// An episode as the next-episode card and the auto-play alert show it: its picture,
// then its name on up to two lines above a detail line.
class EpisodeInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kThumbnailSize{99, 62};
    static constexpr int kTitleWidth = 200;

    EpisodeInfoView(const QString& thumbnail, const QString& title, const QString& detail,
                    QWidget* parent = nullptr);

    EpisodeThumbnail* thumbnail() const { return m_thumbnail; }
    ClampedText* title() const { return m_title; }
    ClampedText* detail() const { return m_detail; }

private:
    EpisodeThumbnail* m_thumbnail;
    ClampedText* m_title;
    ClampedText* m_detail;
};

}  // namespace pelk
