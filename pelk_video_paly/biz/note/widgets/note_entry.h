#pragma once

#include <QWidget>
#include <memory>

#include "toolkit/time/clock.h"

namespace pelk {

class NoteIconButton;
class PopMenu;

// The note button of the side panel's header: opens notes. While the pointer is over
// it a small tip "笔记" shows below it; the tip goes 200 ms after the pointer left,
// unless the pointer went onto the tip.
class NoteEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kKey = "note-tb-entry";
    static constexpr const char* kIcon = "assets/images/video_player/video_note.svg";
    static constexpr int kTipWidth = 36;
    static constexpr int kTipHeight = 18;
    static constexpr double kTipTop = 12;
    static constexpr std::int64_t kTipHideDelayMs = 200;

    explicit NoteEntry(QWidget* parent = nullptr);
    ~NoteEntry() override;

    NoteIconButton* button() const { return m_button; }
    // The tip while it shows, else null.
    QWidget* tip() const;

private:
    void tap();
    void hovered(bool inside);

    NoteIconButton* m_button;
    std::unique_ptr<PopMenu> m_tip;
    toolkit::ScopedTimer m_hideTimer;
};

}  // namespace pelk
