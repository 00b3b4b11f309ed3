#pragma once

#include <QWidget>

namespace pelk {

class ClampedText;
class IconButton;
struct AudioVM;

// The audio window's 32 px title bar: what plays, centred, a drag that moves the
// window and, with the Windows window chrome, minimise and close at the right.
class AudioPlayerHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kButtonSize = 20;
    static constexpr int kButtonInset = 6;

    explicit AudioPlayerHeader(QWidget* parent = nullptr);

    void build(const AudioVM& vm);

    // "正在播放 - name" or "暂停播放 - name".
    static QString titleOf(const AudioVM& vm);
    QString title() const;
    // None without the Windows window chrome.
    IconButton* minimizeButton() const { return m_minimize; }
    IconButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ClampedText* m_title;
    IconButton* m_minimize = nullptr;
    IconButton* m_close = nullptr;
};

}  // namespace pelk
