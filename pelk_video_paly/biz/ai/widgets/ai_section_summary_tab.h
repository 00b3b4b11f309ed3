#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace pelk {

// The chapter section's tabs "分段总结" and "思维导图" with a thin divider between them;
// the current one is highlighted and underlined with a short bar.
class AiSectionSummaryTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;
    static constexpr int kSpacing = 12;
    static constexpr int kBarWidth = 16;
    static const QStringList& tabs();

    explicit AiSectionSummaryTab(std::function<void(int)> onTap, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    QRect tabRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(int)> m_onTap;
    int m_current = 0;
};

}  // namespace pelk
