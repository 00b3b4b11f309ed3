#pragma once

#include <QWidget>

namespace pelk {

class ClampedText;
struct AudioVM;

// The file's name over the progress bar: 44 px high, at most two lines.
class AudioPlayerTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit AudioPlayerTitle(QWidget* parent = nullptr);
    void build(const AudioVM& vm);
    QString text() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ClampedText* m_text;
};

// The played time at the left and the length at the right, under the progress bar.
class AudioPlayerTimeLine : public QWidget {
    Q_OBJECT
public:
    explicit AudioPlayerTimeLine(QWidget* parent = nullptr);
    void build(const AudioVM& vm);
    QString position() const { return m_position; }
    QString duration() const { return m_duration; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_position;
    QString m_duration;
};

}  // namespace pelk
