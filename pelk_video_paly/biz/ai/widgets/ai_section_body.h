#pragma once

#include <QPointer>
#include <QWidget>

namespace pelk {

class AiSectionBox;
class AiSectionHeader;

// A result section's body in the AI summary tab: its section box, inset from both
// sides, and as tall as the box is for the width left; the section's sticky header
// goes to the tab, which places it above the body.
class AiSectionBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 16;

    ~AiSectionBody() override;

    AiSectionHeader* header() const { return m_header; }
    AiSectionBox* box() const { return m_box; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

Q_SIGNALS:
    void heightChanged();

protected:
    explicit AiSectionBody(QWidget* parent);

    void setHeader(AiSectionHeader* header) { m_header = header; }
    // Follows the height of a box made with this body as its parent.
    void follow(AiSectionBox* box);
    // Lays out `box` as the body and follows its height.
    void setBox(AiSectionBox* box);
    // Lays the box out for its new height and tells the list.
    void relayout();
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBox();

    QPointer<AiSectionHeader> m_header;
    AiSectionBox* m_box = nullptr;
};

}  // namespace pelk
