#pragma once

#include <QWidget>
#include <functional>

namespace toolkit {
class Tooltip;
}

namespace pelk {

// A round button of the courseware's footer: a small icon, its text as a tooltip.
class FooterItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    static constexpr int kIcon = 12;

    FooterItem(QString icon, QString text, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    toolkit::Tooltip* m_tooltip;
    bool m_hovered = false;
};

// The buttons at the bottom of the courseware list, aligned to the bar's right end:
// back to the top (away from it), back to the playing page (with pages), feedback.
class Footer : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> backToPlaying;
        std::function<void()> backToTop;
        std::function<void()> feedback;
    };
    static constexpr int kWidth = 314;
    static constexpr int kHeight = 32;
    static constexpr int kBottom = 12;
    static constexpr int kSpacing = 8;

    explicit Footer(Callbacks callbacks, QWidget* parent = nullptr);

    void setState(bool hasPages, bool awayFromTop);
    // The texts of the buttons shown, left to right.
    QStringList shown() const;
    FooterItem* item(const QString& text) const;

private:
    void relayout();

    FooterItem* m_top;
    FooterItem* m_playing;
    FooterItem* m_feedback;
};

}  // namespace pelk
