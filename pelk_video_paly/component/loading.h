#pragma once

#include <QString>
#include <QWidget>

#include "toolkit/ui/tween.h"

namespace pelk {

// The buffering ring: a grey track with a white arc turning once per 1200 ms, and a
// caption below the centre. While not loading it shows nothing and does not turn.
class Loading : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingSize = 40;
    static constexpr double kStrokeWidth = 6.0;
    static constexpr std::int64_t kTurnMs = 1200;

    explicit Loading(QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool loading() const { return m_loading; }
    void setText(const QString& text);
    QString text() const { return m_text; }

    // Where the ring and the caption go in this view.
    QRect ringRect() const;
    QRect captionRect() const;
    // The arc's start, as a share of a turn.
    double turn() const { return m_turn.value(); }
    bool isTurning() const { return m_turn.isRepeating(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_loading = false;
    QString m_text;
    toolkit::Tween m_turn{this, kTurnMs};
};

}  // namespace pelk
