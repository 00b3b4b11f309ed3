#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace pelk {

// The card above the sectioned progress bar: the hovered time, the chapter's headline
// and its summary (at most five lines).
class AiSectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 18;
    static constexpr int kRadius = 10;
    static constexpr int kGap = 14;
    static constexpr int kMaxSummaryLines = 5;

    explicit AiSectionCard(QWidget* parent = nullptr);

    // Whole seconds.
    void setContent(std::int64_t seconds, const QString& headline, const QString& summary);
    QString timeText() const { return m_time; }
    QString headline() const { return m_headline; }
    // 46 px past the first hour, else 32 px.
    int timeBoxWidth() const { return m_seconds >= 3600 ? 46 : 32; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int summaryHeight() const;
    int headerHeight() const;

    std::int64_t m_seconds = 0;
    QString m_time;
    QString m_headline;
    QString m_summary;
};

}  // namespace pelk
