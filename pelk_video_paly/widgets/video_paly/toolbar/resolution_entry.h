#pragma once

#include <QString>
#include <QWidget>

#include "pelk_video_paly/store/video_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class Popover;

// The clarity control of the control bar: the current clarity's label, whose hover
// opens the list of clarities. With fewer than two clarities it is absent. Any change
// of the video slice closes an open list.
class ResolutionEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 32;

    explicit ResolutionEntry(QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isAbsent() const { return m_label.isEmpty(); }
    Popover* popover() const { return m_popover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(const VideoState& video);

    QString m_label;
    Popover* m_popover;
    toolkit::StoreConnector<VideoState> m_store{this};
};

}  // namespace pelk
