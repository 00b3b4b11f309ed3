#pragma once

#include <QWidget>

namespace pelk {

class NoteIconButton;

// The note panel's back row: the back button, which closes the note sub-panel, and the
// title "笔记".
class NoteEntryBack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr const char* kIcon = "assets/images/video_player/video_subpanel_back.svg";

    explicit NoteEntryBack(QWidget* parent = nullptr);

    NoteIconButton* button() const { return m_button; }

private:
    NoteIconButton* m_button;
};

}  // namespace pelk
