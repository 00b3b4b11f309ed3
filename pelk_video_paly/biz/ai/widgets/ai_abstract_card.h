#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace pelk {

class AiExpandBtn;

// The abstract's card: the text cut after three lines while collapsed, whole while
// expanded with room kept below it for the expand button, which always sits at the
// card's bottom right corner.
class AiAbstractCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    static constexpr int kLineHeight = 22;
    static constexpr int kCollapsedLines = 3;

    AiAbstractCard(std::function<void(bool)> onExpand, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    AiExpandBtn* expandButton() const { return m_expand; }
    bool expanded() const;
    // Where the last drawn line of text ends, in the card.
    int textBottom() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int lineCount(int width) const;
    int shownLines(int width) const;
    void placeButton();

    QString m_text;
    AiExpandBtn* m_expand;
};

}  // namespace pelk
