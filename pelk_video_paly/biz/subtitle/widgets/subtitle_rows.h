#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace pelk {

// A row of the subtitle pop-up that answers a click of the left button released
// inside it.
class SubtitleRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;
    // The row's line inside its 38 px, and the selected background behind it.
    static constexpr int kLineTop = 3;
    static constexpr int kLineHeight = 32;

    explicit SubtitleRow(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintSelected(QPainter& painter) const;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// A row of the subtitle lists: a title shortened in the middle to fit, an optional
// small label after it, and, for a row that leads further, an arrow at its end.
class SubtitleListArrowItem : public SubtitleRow {
    Q_OBJECT
public:
    SubtitleListArrowItem(const QString& title, int width, bool selected, const std::optional<QString>& label,
                          bool showArrow, std::function<void()> onTap, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString shownTitle() const { return m_shownTitle; }
    bool isSelected() const { return m_selected; }
    std::optional<QString> label() const { return m_label; }
    bool showsArrow() const { return m_showArrow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_shownTitle;
    bool m_selected;
    std::optional<QString> m_label;
    bool m_showArrow;
};

// A row of the AI subtitle lists (and of the sound-track menu): a language with an
// optional membership tag and an optional status at its end. It takes its parent's
// width.
class SubtitleListLabelItem : public SubtitleRow {
    Q_OBJECT
public:
    static constexpr int kTagWidth = 40;
    static constexpr int kTagHeight = 14;

    SubtitleListLabelItem(const QString& text, bool selected, const QString& labelAsset = {},
                          const QString& status = {}, std::function<void()> onTap = {},
                          QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool isSelected() const { return m_selected; }
    QString labelAsset() const { return m_labelAsset; }
    QString status() const { return m_status; }
    // Where the tag is drawn, empty without one.
    QRect tagRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_selected;
    QString m_labelAsset;
    QString m_status;
};

}  // namespace pelk
